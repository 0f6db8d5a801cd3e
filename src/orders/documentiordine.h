#pragma once

#include <QString>
#include <functional>

// The order-document module: each stored work order owns a folder in the
// shared document tree (gPathDocumentazione/<year>/<number>) holding its
// annotation file, documentation text, published page, PDF sheet,
// attachments and scanned pages. Text files there are Windows-1252, CR LF.

// The year of an order's folder: the last four characters of the opening
// date typed as ddmmyy, converted to dd/mm/yyyy ("" for a date that is not
// six characters).
QString annoOrdine(const QString& dataApertura);
// The number of an order's folder: the order key ("L" or "R" and the
// number) without its first character, read as a number and written back
// as plain digits.
QString numeroOrdine(const QString& chiaveOrdine);

// The order's folder gPathDocumentazione/<year>/<number>; "" unless the
// year is four digits, the number is wholly digits and the root is set, so
// no other text ever becomes part of a path.
QString cartellaOrdine(const QString& anno, const QString& numero);
// The order's files inside its folder.
QString fileAnnotazioni(const QString& cartella, const QString& numero);
QString fileDocumentazione(const QString& cartella, const QString& numero);
QString paginaOrdineHtml(const QString& cartella, const QString& numero);

// Creates the year folder and the order's folder below the existing root
// when missing. Does nothing unless the year is four digits and the number
// has at least five digits (orders below 10000 get no folder). Throws
// VelmaroError when a folder cannot be created or the root does not exist.
void creaCartelleDocumentazione(const QString& anno, const QString& numero);

// The signature of an annotation: the name and workstation of the
// programmer whose workstation is this computer (the last of them in the
// programmers' list when several share it), else "Sconosciuto".
QString autoreAnnotazione();
// The nine-line block of one annotation of the trimmed text, written now by
// the author; line breaks in the text are written as CR LF.
QString bloccoAnnotazione(const QString& testo);
// Puts one annotation block of the trimmed text in front of the annotation
// file, creating it when missing. An empty (or blanks-only) text writes
// nothing and answers true; false when the block could not be written.
bool aggiungiAnnotazione(const QString& path, const QString& testo);
// Puts the text in front of the file's content, creating the file when
// missing. The new content goes to a temporary file in the same folder that
// then takes the file's place, and a lock file beside it keeps two
// workstations from interleaving their read and write; when the present
// content cannot be read, or the lock cannot be had, nothing is written.
// False when the text was not written.
bool anteponiFileTesto(const QString& path, const QString& testo);

// True when the path names an ordinary file (not a folder, not hidden) whose
// name is exactly, letter case included, the one in the path.
bool fileOrdinarioPresente(const QString& path);
// The annotation file, trimmed of blanks: all blocks, or with bodyOnly the
// text of the newest annotation; "" for a missing or unreadable file.
QString annotazioniDelFile(const QString& path, bool bodyOnly);
// The note an order shows: the newest annotation of the annotation file in
// its folder, else the note stored with it ("" folder: the stored note).
// The order panel saves back the note it shows, so every window shows the
// note this way. The annotations are read through annotazioni (the order
// panel hands in its neighbour).
using LetturaAnnotazioni = std::function<QString(const QString& path, bool bodyOnly)>;
QString notaOrdineMostrata(const QString& cartella, const QString& numero, const QString& notaMemorizzata,
                           const LetturaAnnotazioni& annotazioni = annotazioniDelFile);
// The whole file, trimmed of blanks; "" for a missing or unreadable file.
QString testoDelFile(const QString& path);
// Writes the whole text, as it is, in Windows-1252 over the file; true when
// all of it was written.
bool scriviFileTesto(const QString& path, const QString& testo);
// Opens an existing file with its associated program; a file nothing can
// open gets "Nessuna applicazione è associata al file <path>". A missing
// file is passed over silently.
void apriFileAssociato(const QString& path);

// Copies a file over the target (replacing it only once the copy is whole).
// False with the system's reason when it could not be copied.
bool copiaFileSostituendo(const QString& from, const QString& to, QString* reason = nullptr);
