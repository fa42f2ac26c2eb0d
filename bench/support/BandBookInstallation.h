#pragma once
#include "BenchSupport.h"
#include "support/DataGenerator.h"

#include <QString>
#include <memory>

// A generated installation whose user holds every county in the " 20 Meters" book (with his
// first 20 m QSO of the county where he has one, else his first QSO of it): the largest plain
// book a report can meet. The folder goes when the object does.
struct BandBookInstallation
{
    explicit BandBookInstallation(const QString& name);
    ~BandBookInstallation();
    BandBookInstallation(const BandBookInstallation&) = delete;
    BandBookInstallation& operator=(const BandBookInstallation&) = delete;

    Session& session() { return quiet->session; }

    static inline const QString Book = QStringLiteral(" 20 Meters");

    QString folder;
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    qint64 counties = 0;
};
