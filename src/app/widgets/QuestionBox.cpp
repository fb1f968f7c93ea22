#include "app/widgets/QuestionBox.h"

#include <QApplication>
#include <QMessageBox>

namespace QuestionBox {

namespace {
Answerer &CurrentAnswerer()
{
    static Answerer answerer;
    return answerer;
}
}  // namespace

void SetAnswerer(Answerer answerer) { CurrentAnswerer() = std::move(answerer); }

bool Ask(const QString &question)
{
    if (const Answerer &answerer = CurrentAnswerer())
        return answerer(question);
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace QuestionBox
