#include "robots/AgentNames.h"

#include "robots/ProductToken.h"

bool IsAgentName(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    return !bytes.isEmpty() && ProductToken(bytes) == QByteArrayView(bytes);
}

AgentNames ParseAgentNames(const QString &typed)
{
    AgentNames result;
    if (typed.trimmed().isEmpty()) {
        result.names = QStringList{QStringLiteral("*")};
        return result;
    }
    QStringList names;
    for (const QString &part : typed.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty()) {
            result.error = AgentNameError{AgentNameError::Empty, {}, {}};
            return result;
        }
        if (!IsAgentName(name)) {
            const QByteArray bytes = name.toUtf8();
            const QString readAs = QString::fromUtf8(ProductToken(bytes));
            result.error =
                AgentNameError{readAs.isEmpty() ? AgentNameError::NoToken : AgentNameError::NotAToken, name, readAs};
            return result;
        }
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    result.names = names;
    return result;
}

QString AgentNameErrorText(const AgentNameError &error, const LogMessages &messages)
{
    switch (error.kind) {
    case AgentNameError::Empty:
        return messages[static_cast<int>(LogSlot::AgentNameEmpty)];
    case AgentNameError::NotAToken:
        return messages[static_cast<int>(LogSlot::AgentNameNotToken)].arg(error.typed, error.readAs);
    case AgentNameError::NoToken:
        return messages[static_cast<int>(LogSlot::AgentNameNoToken)].arg(error.typed);
    }
    return {};
}
