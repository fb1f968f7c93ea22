#pragma once
// Lets one test executable run many QTest classes: each test file registers
// its class with PEMBROOK_TEST(ClassName), and the shared main runs them all.
// Run one class alone with: <executable> -class ClassName [QTest options]

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace TestRegistry {
using Factory = std::function<std::unique_ptr<QObject>()>;
struct Entry {
    const char *name;
    Factory make;
};
std::vector<Entry> &Entries();
struct Registrar {
    Registrar(const char *name, Factory make) { Entries().push_back({name, std::move(make)}); }
};
}  // namespace TestRegistry

#define PEMBROOK_TEST(ClassName)                                                                                       \
    static const TestRegistry::Registrar registrar_##ClassName(                                                        \
        #ClassName, [] { return std::unique_ptr<QObject>(new ClassName); });
