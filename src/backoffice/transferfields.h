#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Values typed by users end up inside transfer-file records, whose fields are
// told apart by "|" and whose records end at the line end. A "|", CR or LF
// inside a value would shift every later field, so each of them becomes one
// blank: the record keeps its field count and its line.
QString transferField(const QString& value);

// The fields made safe with transferField, each followed by "|" (the usual
// line 1 of a transfer file).
QString transferRecord(const QStringList& fields);

// The longest record line (line 1) a transfer file holds.
inline constexpr int kMaxRigaRecord = 32767;
// What a record's other fields (numbers, codes, dates, amounts, the "|"
// between them) take of that line at most; typed texts share the rest.
inline constexpr int kRiservaRecord = 2000;

// A typed text that travels in a transfer record, with the field's name as
// the user knows it.
struct TestoRecord {
    QString campo;
    QString valore;
};

// None when the texts fit the record's line together; else the message for
// the longest of them, "Il campo <campo> accetta al massimo <n> caratteri.",
// n being the room the others leave it. A NUL is refused as the column checks
// refuse it. A save checks its record beside its column checks, before it
// asks for a number or sends anything.
std::optional<QString> verificaRecordTrasferimento(const QList<TestoRecord>& testi);
