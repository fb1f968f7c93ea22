#pragma once
// Runs an operation that is expected to fail and hands back its error:
//   const auto error = Caught<EFtpReplyError>([&] { client.Connect(); });
//   QVERIFY(error);
//   QCOMPARE(error->Code(), 530);
// Nothing when the operation throws nothing; errors of other types pass on.

#include <optional>

template <typename Error, typename Operation>
std::optional<Error> Caught(Operation operation)
{
    try {
        operation();
    } catch (const Error &error) {
        return error;
    }
    return std::nullopt;
}
