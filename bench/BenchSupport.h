#pragma once
#include <QString>

// Shared set-up of the benchmark programs: a Qt core application and a scratch folder.
namespace BenchSupport {
// Makes a fresh folder under the system's temporary folder and returns its path.
QString scratchFolder(const QString& name);
} // namespace BenchSupport
