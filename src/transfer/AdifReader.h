#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class QIODevice;

// What the import screen hands the reader: the user's own defaults and the options that fill
// gaps in a record.
struct AdifImportSettings {
    QString fileName;      // without folder; written into every staging row
    QString myState;
    QString myCounty;
    qint64 myCountyId = 9999;
    QString myOperation = QStringLiteral("U");
    bool useCommentField = false;
    bool useFavoriteFrequencies = false;
    // Rows 0..13 (70 cm .. 160 m), columns SSB/FM, CW, Digital.
    std::array<std::array<QString, 3>, 14> favoriteFrequencies{};
};

// One row for [Temp - QSOs]. Dates are ISO ("3000-01-01" when the record has none).
struct StagedQso {
    qint64 recordId = 0;
    QString call;
    QString hisState, hisCounty, myState, myCounty;
    qint64 myCountyId = 9999;
    QString logDate, logTime, frequency, band, mode, subMode, hisRst, myRst;
    QString hisOperation, myOperation;
    bool confirmed = false;
    int cardNumber = 0;
    QString qslSentDate, qslReceivedDate;
    bool bigRig = false;
    bool qrp = false;
};

// Reads an ADIF file record by record. Every "<EOR>" ends a record whatever the line ends are;
// a header up to the first "<EOH>" is skipped. Lengths count bytes; values are UTF-8, or
// Latin-1 where the bytes are not valid UTF-8. What cannot be taken becomes an error text
// (one problem each, the caller writes them to the error file) and the reading goes on.
class AdifReader
{
public:
    using RowSink = std::function<void(const StagedQso&)>;
    using ErrorSink = std::function<void(const QString&)>;
    // Called after each record with the bytes consumed so far; false stops the reading.
    using ProgressSink = std::function<bool(qint64)>;

    AdifReader(AdifImportSettings settings, RowSink rows, ErrorSink errors);

    // Returns false when progress asked to stop.
    bool read(QIODevice& in, const ProgressSink& progress = {});
    bool readBytes(const QByteArray& text);

    qint64 recordsAccepted() const { return m_recordId; }
    qint64 rowsStaged() const { return m_rows; }
    int malformedRecords() const { return m_malformed; }

    // The call as a "CALL" field gives it: operation suffixes taken off, "-" removed, 9 characters.
    static QString cleanCall(const QString& value, QString& hisOperation);

private:
    struct Record;
    bool processRecord(const QByteArray& raw);
    bool parse(Record& r, const QByteArray& text);
    void applyTag(Record& r, QByteArrayView tag, const QString& data);
    bool parseCommentCounty(Record& r, const QString& comment);
    void setFavoriteFrequency(Record& r) const;
    void checkAndStage(Record& r);
    void problem(const QString& prefix, const QString& value);

    AdifImportSettings m_settings;
    RowSink m_rowSink;
    ErrorSink m_errorSink;
    qint64 m_recordId = 0;
    qint64 m_rows = 0;
    qint64 m_recordNumber = 0;
    qint64 m_recordOffset = 0;
    int m_malformed = 0;
    bool m_headerChecked = false;
};

// "yyyyMMdd" → ISO "yyyy-MM-dd" by position, as the file gives it (not checked here).
QString adifDateToIso(const QString& value);
