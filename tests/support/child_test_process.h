#pragma once

// The environment of a child that runs one case of this very test program: the parent's, with
// QT_QPA_PLATFORM set to offscreen and without the shard this process was dealt (the child's own
// filter names the one case it runs; within a shard it would run nothing).
#include <QProcessEnvironment>

namespace zorv::test {

inline QProcessEnvironment childTestEnvironment()
{
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace zorv::test
