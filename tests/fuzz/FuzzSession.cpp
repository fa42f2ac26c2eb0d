// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSession.h"
#include "core/InstallationBuilder.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class CountingPrompt : public Prompt
{
public:
    long told = 0;
    Answer ask(const QString&, const QString&, Buttons, Icon, Answer defaultAnswer) override
    {
        ++told;
        return defaultAnswer;
    }
    void tell(const QString&, const QString&, Icon) override { ++told; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// A fixed "now", so a run depends on its input only.
class FixedClock : public Clock
{
public:
    QDateTime nowUtc() const override { return QDateTime(QDate(2026, 12, 13), QTime(9, 30), Qt::UTC); }
};

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "fuzz set-up: %s\n", qPrintable(message));
    std::abort();
}

struct Fixture
{
    // Memory-backed: each table made writes and syncs its file.
    QTemporaryDir dataDir{FuzzSession::temporaryRoot() + QStringLiteral("/vurida-fuzz-XXXXXX")};
    CountingPrompt prompt;
    FixedClock clock;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Session> session;

    Fixture()
    {
        if (!dataDir.isValid())
            fail(QStringLiteral("no temporary folder"));
        settings = std::make_unique<SettingsStore>(dataDir.filePath(QStringLiteral("Vurida.ini")));
        const QString installation = dataDir.filePath(QStringLiteral("data"));
        const QString error = InstallationBuilder().build(installation);
        if (!error.isEmpty())
            fail(error);
        session = std::make_unique<Session>(*settings, prompt, clock);
        session->setDataFolder(installation);
        const QString call = QStringLiteral("K1FUZ");
        if (!QFile::copy(QDir(installation).filePath(QLatin1String(InstallationBuilder::TemplateLogFileName)), session->logPath(call)))
            fail(QStringLiteral("cannot copy the template log"));
        session->setCurrentCall(call);
        if (!LinkCommonTables(*session))
            fail(QStringLiteral("cannot attach the shared database"));
        // Sign-in always loads the placeholder that stands in for every call the directory
        // lacks; the readers that look calls up rely on it.
        auto placeholder = std::make_shared<clsCountyHunter>();
        placeholder->setCallID(-1);
        placeholder->setCurrentCall(QLatin1String(colCountyHunters::PlaceholderKey));
        CountyHunterDirectory::of(*session).directory().Add(placeholder, QLatin1String(colCountyHunters::PlaceholderKey));
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

} // namespace

// A smaller quarantine of freed memory than the 256 MB default, so that the run's peak memory
// shows what the readers hold and stays well under the 512 MB limit of a long run; and no
// periodic return of free memory to the system, which on a busy machine stalls a single input
// past the 1 s hang limit (seen with inputs that take a few milliseconds otherwise).
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=64:allocator_release_to_os_interval_ms=-1";
}

namespace FuzzSession {

void initialize(int* argc, char*** argv, Needs needs)
{
    static QCoreApplication app(*argc, *argv);
    if (needs == WithSession)
        fixture();
}

Session& session()
{
    return *fixture().session;
}

long messagesTold()
{
    return fixture().prompt.told;
}

QString temporaryRoot()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

QString text(const unsigned char* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace FuzzSession
