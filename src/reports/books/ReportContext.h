// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMap>
#include <QString>

class PrinterDevice;
class ProgressReporter;

// What a book report reads of the screen that started it: the state, band and mode choices,
// the applicant's plaque, endorsements, band and mode, and the progress panel the fill drives.
class ReportContext
{
public:
    virtual ~ReportContext() = default;

    virtual QString statesText() const = 0;   // cmbStates
    virtual QString filterBand() const = 0;   // cmbFilterBand
    virtual QString filterMode() const = 0;   // cmbFilterMode
    virtual QString plaqueWanted() const = 0; // txtPlaqueWanted
    virtual QString endorsement1() const = 0; // txtEndorsement1
    virtual QString endorsement2() const = 0; // txtEndorsement2
    virtual QString band() const = 0;         // txtBand
    virtual QString mode() const = 0;         // txtMode
    virtual ProgressReporter& progress() = 0; // UCReportProgress
    // The text of one of the screen's applicant fields by its control name ("txtCall").
    virtual QString applicantText(const QString& controlName) const = 0;
    // The printer of Test Mode's printer-drawn books; null when there is none.
    virtual PrinterDevice* printer() { return nullptr; }
};

// A context of fixed values, for runs without a screen.
class FixedReportContext : public ReportContext
{
public:
    explicit FixedReportContext(ProgressReporter& progress)
        : m_progress(progress)
    {
    }

    QString states = QStringLiteral("ALL");
    QString filterBandText = QStringLiteral("All");
    QString filterModeText = QStringLiteral("All");
    QString plaque;
    QString endorsementOne;
    QString endorsementTwo;
    QString bandText;
    QString modeText;
    // The other applicant fields by control name.
    QMap<QString, QString> applicant;
    PrinterDevice* printerDevice = nullptr;

    QString statesText() const override { return states; }
    QString filterBand() const override { return filterBandText; }
    QString filterMode() const override { return filterModeText; }
    QString plaqueWanted() const override { return plaque; }
    QString endorsement1() const override { return endorsementOne; }
    QString endorsement2() const override { return endorsementTwo; }
    QString band() const override { return bandText; }
    QString mode() const override { return modeText; }
    ProgressReporter& progress() override { return m_progress; }
    QString applicantText(const QString& controlName) const override
    {
        if (controlName == QLatin1String("txtPlaqueWanted"))
            return plaque;
        if (controlName == QLatin1String("txtEndorsement1"))
            return endorsementOne;
        if (controlName == QLatin1String("txtEndorsement2"))
            return endorsementTwo;
        if (controlName == QLatin1String("txtBand"))
            return bandText;
        if (controlName == QLatin1String("txtMode"))
            return modeText;
        return applicant.value(controlName);
    }
    PrinterDevice* printer() override { return printerDevice; }

private:
    ProgressReporter& m_progress;
};
