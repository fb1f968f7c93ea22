#pragma once
// A step of the benchmark that could not be done or gave a wrong result: the
// run stops with its message, since the numbers would mean nothing.

#include <QString>
#include <stdexcept>

class BenchError : public std::runtime_error {
public:
    explicit BenchError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
