/*
 * Judges an UPDATE or DELETE meant for one row by the connection's touched-row count, and reads
 * more only when that count is zero or below; each check throws kErroreRigaAssente only after its
 * callback's read.
 */
#include "db/rigaattesa.h"

void verificaRigaAggiornata(OdbcConnection& conn, const std::function<bool()>& rigaPresente,
                            const QString& descrizione) {
    if (conn.righeToccate() > 0)
        return;
    if (rigaPresente())
        return;
    throw VelmaroError::istruzione(kErroreRigaAssente, descrizione);
}

void verificaRigaCancellata(OdbcConnection& conn, const std::function<bool()>& rigaAltrove,
                            const QString& descrizione) {
    if (conn.righeToccate() > 0)
        return;
    // Inverse of the update check: here a row found elsewhere is the failure, and no row at all
    // means the deletion is done.
    if (!rigaAltrove())
        return;
    throw VelmaroError::istruzione(kErroreRigaAssente, descrizione);
}

// Only the row count is used, and the set is closed before the answer is returned.
bool rigaTrovata(OdbcConnection& conn, const QString& sql) {
    RecordSet rs = conn.query(sql);
    const bool trovata = rs.recordCount() > 0;
    rs.close();
    return trovata;
}
