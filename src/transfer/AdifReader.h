// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <QStringList>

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
    // The state MY_STATE named when it was another than the one MY_CNTY carried with its county.
    QString otherMyState;
    bool confirmed = false;
    int cardNumber = 0;
    QString qslSentDate, qslReceivedDate;
    bool bigRig = false;
    bool qrp = false;
};

// Reads an ADIF file field by field in one pass: each value is taken by its length, whatever it
// holds ("<", line ends, even "<EOR>"), and an "<EOR>" tag ends a record. A header up to the
// first "<EOH>" is skipped. Lengths count bytes; values are UTF-8, or Latin-1 where the bytes are
// not valid UTF-8. What cannot be taken becomes an error text (one problem each, at most a few
// KB, the caller writes them to the error file) and the reading goes on. The file is read in
// blocks and never searched again from the start of a block, so memory stays flat whatever a
// field or the text between fields holds.
class AdifReader
{
public:
    using RowSink = std::function<void(const StagedQso&)>;
    using ErrorSink = std::function<void(const QString&)>;
    // Called after each record with the bytes consumed so far; false stops the reading.
    using ProgressSink = std::function<bool(qint64)>;

    AdifReader(AdifImportSettings settings, RowSink rows, ErrorSink errors);
    ~AdifReader();

    // Returns false when progress asked to stop.
    bool read(QIODevice& in, const ProgressSink& progress = {});
    bool readBytes(const QByteArray& text);

    qint64 recordsAccepted() const { return m_recordId; }
    qint64 rowsStaged() const { return m_rows; }
    // Records that could not be read (a malformed tag, or cut off by the file's end).
    int malformedRecords() const { return m_malformed; }
    // Records read whole but not staged (no call, a frequency, band or own county too long).
    int recordsNotConverted() const { return m_notConverted; }
    // The last record when the file ends before its "<EOR>": its call, date and time; empty when
    // the file ends after a record.
    const QString& unfinishedRecord() const { return m_unfinished; }

    // The call as a "CALL" field gives it: the trailing operation parts "/M", "/P", "/F", "/U"
    // (setting hisOperation), "/QRP" and a "/digit" taken off, "-" removed. Never cut.
    static QString cleanCall(const QString& value, QString& hisOperation);
    // A call in the usual shape of a station's call (prefix, digit, at least two letters), such
    // as K1ABC or 2E0ABC; not a prefix such as KH6 or VP2M.
    static bool looksLikeCall(QStringView text);
    // The two stations of a team logged as one call ("K1ABC/W2XYZ"); empty when it is not one.
    static QStringList teamCalls(const QString& call);
    // A staged call the import can take as it is: letters, digits and "/" only, and at most 9
    // characters unless it is a prefix or suffix with a call ("VP2M/W1ABC"). A call that fails
    // is still stored as written, with a problem row.
    static bool callReadsSafely(const QString& call);
    // The most of a record an error text shows, in bytes.
    static constexpr qsizetype ErrorTextLimit = 2048;

private:
    struct Record;
    struct Carried { QString myState, myCounty, myOperation; };
    enum class Step { Done, NeedMore, Stop };
    Step scan(bool atEnd);
    Step skipToRecordEnd(bool atEnd);
    void beginRecord();
    void finishRecord();
    void endOfFile();
    bool trailingTextHoldsNoQso() const;
    void malformed(qsizetype tagAt);
    void keepRecordHead();
    QString recordTextForError() const;
    void compact();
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
    int m_malformed = 0;
    int m_notConverted = 0;
    QString m_unfinished;

    // The bytes read and not yet consumed; m_base is the file offset of m_buffer[0].
    QByteArray m_buffer;
    qint64 m_base = 0;
    qsizetype m_pos = 0;
    // The record being read: where it began in the file, and its first bytes once the buffer has
    // moved past them (an error text shows no more than that).
    qint64 m_recordStart = 0;
    QByteArray m_recordHead;
    bool m_headKept = false;
    std::unique_ptr<Record> m_record;
    Carried m_carriedAtStart;
    // Before the first record: text that does not begin with "<" is a header up to "<EOH>".
    bool m_beforeFirstRecord = true;
    bool m_headerText = false;
    // A malformed tag: the rest of its record is passed over up to "<EOR>".
    bool m_skipping = false;
    qint64 m_badTagAt = 0;
    QByteArray m_badTagText;
};

// "yyyyMMdd" → ISO "yyyy-MM-dd" by position, as the file gives it (not checked here).
QString adifDateToIso(const QString& value);
