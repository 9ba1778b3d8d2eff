/*
 * Runs a photo session. Each new file in a watched folder is filed under the name of the pupil
 * currently in front of the camera. runSessionCommand checks the options and builds the pupil list
 * from the roster rows as the cards are made. It then creates the target folder and either replays
 * the journal into a SessionState or, on a first start, marks the files already present as taken,
 * before handing everything to PictureDay. PictureDay reacts on the Qt event loop to two sources:
 * folder changes, which lead to scan and take, and standard-input lines, which move the current
 * pupil. Every state change returns a journal line that is appended and flushed at once, so a
 * restart with the same arguments resumes.
 */
#include "cli/cli_session.h"

#include "board/cardsheet.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "cli/cli_generate.h"
#include "cli/cli_options.h"
#include "cli/commandapplication.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "photoedit/facefinder.h"
#include "photoedit/photoarrival.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/photoimport.h"
#include "photoedit/portraitframing.h"
#include "photoedit/sessionfiling.h"
#include "roster/nativenames.h"
#include "roster/sessionstate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSocketNotifier>
// ZXing gives decoded text as UTF-8.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliSession)
};

const char kHelp[] = QT_TRANSLATE_NOOP(
    "CliSession",
    R"(Utilisation : vizaro session --roster FICHIER [options de liste] --watch DOSSIER --to DOSSIER
                      [--code-column N] [--advance] [--frame [--ratio R] [--ignore-first-name]]

Une séance photo : chaque photo qui arrive dans le dossier surveillé (--watch), écrite par un
appareil, un programme de prise de vue connecté, une carte Wi-Fi ou un téléphone, est classée
dans --to sous le nom de l'élève devant l'appareil, « NOM Prénom.jpg » (JPEG, PNG, HEIC/HEIF,
WebP ; droite, en JPEG ou PNG). Une photo n'est prise qu'une fois, et seulement entière ; les
noms temporaires (.part, .tmp, ~, fichiers cachés) attendent d'être renommés ; un fichier brut
(.CR2, .NEF, .ARW, .DNG...) suit la photo du même nom ; les autres fichiers sont ignorés. Les
photos déjà présentes au début ne sont pas prises. Les originaux ne sont jamais modifiés.
L'élève devant l'appareil est d'abord la première ligne retenue ; chaque ligne lue sur l'entrée
standard le change :
  CODE          l'élève dont c'est le code (ce que tape un lecteur de cartes)
  suivant       l'élève suivant ; precedent : le précédent
  absent        l'élève est absent ; le suivant vient
  fin           termine la séance (comme la fin de l'entrée standard)
Une photo qui montre le code QR d'une carte (vizaro cards) rend son élève courant et est
rangée dans --to/Cartes. Une nouvelle photo d'un élève déjà photographié devient sa photo ;
la précédente est gardée dans --to/Autres prises. La séance est notée dans un journal dans
--to : relancée avec les mêmes arguments après un arrêt, elle reprend où elle en était.
Les options de liste sont celles de vizaro generate.
  --code-column N   la colonne du code de chaque élève ; sans elle, le code est
                    « NOM Prénom »
  --advance         passe à l'élève suivant après chaque photo
  --frame           cadre chaque photo classée sur le visage, comme vizaro frame, aux
                    proportions des cases (--ratio R, 0,75 par défaut ; --ignore-first-name)

Sortie, une ligne par événement, les champs séparés par une tabulation :
  PERSONNE NOM Prénom          l'élève devant l'appareil
  PHOTO source cible           une photo classée
  CARTE source NOM Prénom      une carte reconnue
  SANS PHOTO NOM Prénom        à la fin, chaque élève sans photo

Codes de sortie : 0 séance terminée, 2 erreur d'utilisation, 3 le dossier --to ou le journal
ne peut pas être écrit.
)");

// Kept in the --to folder, next to the filed photos; the leading dot makes it a hidden file.
const char kJournalName[] = ".vizaro-seance";

int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro session"), error);
}

// The QR code shown on a photo (its file's `bytes`), if any: read on the picture reduced to
// about 1600 pixels.
QString qrCodeOn(const QByteArray& bytes, const QString& path) {
    // A photo that cannot be decoded has no code and is then handled as an ordinary photo.
    const Result<QImage> picture = decodePhotoData(bytes, path, QSize(1600, 1600));
    if (!picture)
        return {};
    // Grayscale8 gives one byte per pixel, which matches ZXing's Lum format; bytesPerLine is
    // passed as the stride because QImage rows may be padded.
    const QImage gray = picture->convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Only QR codes are searched for, with the slower thorough search and rotated orientations
    // also tried.
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // The empty string means "no card", which is how take tells a card photo from a portrait.
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// Holds the session state and drives it from events: it owns the folder watcher, the
// standard-input bytes not yet ending a line and the map from source names to filed targets. The
// journal is only referenced and must stay open while run lasts.
class PictureDay {
public:
    // `cropRatio` 0: the photos are filed as they are; else framed on the face to that ratio.
    PictureDay(SessionState state, QString watch, QString to, bool advance, double cropRatio,
               QFile& journal)
        : m_state(std::move(state)), m_watch(std::move(watch)), m_to(std::move(to)),
          m_advance(advance), m_cropRatio(cropRatio), m_journal(journal) {}

    // Frames a filed photo on its face, when asked; a photo framed already stays as it is, so
    // framing again after a kill changes nothing.
    void frame(const QString& target) {
        // A ratio of 0 (no --frame) or below leaves every photo as filed.
        if (m_cropRatio <= 0)
            return;
        // Built on the first framing only, so a session without --frame never creates a
        // FaceFinder.
        if (!m_finder)
            m_finder = std::make_unique<FaceFinder>();
        // A framing failure is only printed; the photo stays filed unframed and the session goes
        // on.
        if (const auto framed = framePhotoFile(*m_finder, target, m_cropRatio); !framed)
            writeMessage(framed.error().message);
    }

    void run() {
        // Both signals rescan the whole folder rather than the path they name; directoryChanged
        // catches new files, fileChanged the partial photos watched by take.
        QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged,
                         [this](const QString&) { scan(); });
        QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged,
                         [this](const QString&) { scan(); });
        m_watcher.addPath(m_watch);
        // A local, kept alive because run stays inside exec until the session ends.
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, [this, &input] {
            char buffer[4096];
            const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // End of input (0) or a read error disables the notifier, so it does not fire again,
            // and ends the session as "fin" does; bytes after the last newline are not run.
            if (read <= 0) {
                input.setEnabled(false);
                finish();
                return;
            }
            // A line split across two reads waits here until its newline arrives.
            m_pending.append(buffer, read);
            qsizetype end;
            // m_ended is checked so that lines after "fin" in the same read are dropped.
            while (!m_ended && (end = m_pending.indexOf('\n')) >= 0) {
                // Trimmed, so a CR before the newline and surrounding spaces do not spoil the
                // match.
                const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
                m_pending.remove(0, end + 1);
                command(line);
            }
        });
        tellCurrent();
        scan(); // what arrived while the session was stopped
        if (!m_ended)
            QCoreApplication::exec();
    }

private:
    void journal(const QString& line) {
        // Operations that change nothing return an empty line, which is not written.
        if (line.isEmpty())
            return;
        m_journal.write(line.toUtf8() + '\n');
        // Flushed at each line so a kill loses at most the step in progress.
        m_journal.flush();
    }

    void tellCurrent() {
        const int current = m_state.current();
        // Prints only when the current pupil differs from the last one told, so repeated
        // selections of the same pupil print one PERSONNE line.
        if (current < 0 || current == m_told)
            return;
        m_told = current;
        const SessionPupil& pupil = m_state.pupils().at(current);
        writeTo(stdout,
                QStringLiteral("PERSONNE\t%1\t%2\n").arg(pupil.familyName, pupil.firstName));
    }

    void command(const QString& line) {
        if (line.isEmpty())
            return;
        // "fin" is tested first and skips tellCurrent; "precedent" is accepted with or without
        // accents, and any other line is tried as a pupil's code.
        if (line == u"fin") {
            finish();
            return;
        }
        if (line == u"suivant")
            journal(m_state.next());
        else if (line == u"precedent" || line == u"précédent")
            journal(m_state.previous());
        else if (line == u"absent")
            journal(m_state.markAbsent());
        else if (const std::optional<int> pupil = m_state.pupilWithCode(line))
            journal(m_state.select(*pupil));
        else
            writeMessage(Text::tr("Code inconnu « %1 » : rien ne change.").arg(line));
        // Called after every command, including an unknown code, where it prints nothing because
        // the pupil is unchanged.
        tellCurrent();
    }

    // Every file of the watched folder not taken yet, oldest first.
    void scan() {
        // Signals arriving after finish find nothing more to do.
        if (m_ended)
            return;
        // Hidden files are listed too, so temporary hidden names are seen and left waiting until
        // they are renamed.
        QFileInfoList files = QDir(m_watch).entryInfoList(QDir::Files | QDir::Hidden);
        std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.lastModified() < b.lastModified();
        });
        // Taken paths are skipped inside take, so a rescan on each signal is harmless.
        for (const QFileInfo& file : files)
            take(file.absoluteFilePath());
    }

    void take(const QString& path) {
        // Covers paths taken in this run and paths replayed from the journal.
        if (m_state.isTaken(path))
            return;
        const QString name = QFileInfo(path).fileName();
        switch (arrivalKindOf(name)) {
        // Not recorded, so the file is seen again under its final name once renamed.
        case ArrivalKind::Temporary:
            return; // renamed once written
        case ArrivalKind::Other:
            // Recorded as taken, so each ignored file is reported only once.
            writeMessage(Text::tr("Fichier ignoré : %1").arg(displayName(name)));
            journal(m_state.recordTaken(path));
            return;
        case ArrivalKind::Raw:
            takeRaw(path);
            return;
        case ArrivalKind::Photo:
            break;
        }
        QFile file(path);
        // A file that cannot be opened gives no bytes and is handled as a photo not yet whole.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Not recorded as taken; watching the file itself makes fileChanged trigger the rescan
        // that retries it.
        if (!isWholePhoto(bytes)) {
            m_watcher.addPath(path); // told when it is written further
            return;
        }
        m_watcher.removePath(path);
        // The card test comes before the current pupil is looked at, so a card photo is never
        // filed as a portrait.
        const QString code = qrCodeOn(bytes, path);
        if (!code.isEmpty()) {
            takeCard(path, code);
            return;
        }
        const int current = m_state.current();
        // With no current pupil the photo is marked taken and stays unfiled even if a pupil is
        // chosen later.
        if (current < 0) {
            writeMessage(Text::tr("Aucun élève devant l'appareil : « %1 » n'est pas classée.")
                             .arg(displayName(name)));
            journal(m_state.recordTaken(path));
            return;
        }
        const SessionPupil& pupil = m_state.pupils().at(current);
        const SessionShot shot =
            planShot(path, m_to, importedPhotoName(pupil.familyName, pupil.firstName));
        // Noted before it is filed: after a kill, the session finishes this filing.
        journal(m_state.recordShot(shot));
        // On failure the shot stays in the journal, and the advance and PERSONNE line below are
        // skipped.
        if (const Result<void> filed = fileShot(shot); !filed) {
            writeMessage(filed.error().message);
            return;
        }
        frame(shot.target);
        // Keyed by the name without its last suffix: "IMG_0012.JPG" gives "IMG_0012", which
        // "IMG_0012.CR2" then finds.
        m_shotOfSource.insert(QFileInfo(path).completeBaseName(), shot.target);
        writeTo(stdout,
                QStringLiteral("PHOTO\t%1\t%2\n").arg(displayName(path), displayName(shot.target)));
        // Raw files that arrived before their photo were passed over by takeRaw and are tried
        // again now.
        for (const QFileInfo& raw : QDir(m_watch).entryInfoList(QDir::Files))
            if (arrivalKindOf(raw.fileName()) == ArrivalKind::Raw)
                takeRaw(raw.absoluteFilePath());
        // With --advance the next pupil comes only after a photo filed without error.
        if (m_advance)
            journal(m_state.next());
        tellCurrent();
    }

    // A raw file follows the photo of the same name, once that one is filed.
    void takeRaw(const QString& path) {
        if (m_state.isTaken(path))
            return;
        const auto shot = m_shotOfSource.constFind(QFileInfo(path).completeBaseName());
        // No filed photo of that name yet: not recorded, so it is retried once one is filed.
        if (shot == m_shotOfSource.cend())
            return;
        // Recorded as taken even when the copy fails, so a failed raw file is not tried again.
        if (const Result<QString> copied = fileRawCompanion(path, *shot); !copied)
            writeMessage(copied.error().message);
        journal(m_state.recordTaken(path));
    }

    void takeCard(const QString& path, const QString& code) {
        const std::optional<int> pupil = m_state.pupilWithCode(code);
        // An unknown card is recorded as taken and the current pupil is kept.
        if (!pupil) {
            writeMessage(Text::tr("Carte au code inconnu « %1 » (« %2 ») : rien ne change.")
                             .arg(code, displayName(QFileInfo(path).fileName())));
            journal(m_state.recordTaken(path));
            return;
        }
        // A card that cannot be filed still selects its pupil.
        if (const Result<QString> filed = fileCard(path, m_to); !filed)
            writeMessage(filed.error().message);
        journal(m_state.recordTaken(path));
        const SessionPupil& card = m_state.pupils().at(*pupil);
        writeTo(stdout, QStringLiteral("CARTE\t%1\t%2\t%3\n")
                            .arg(displayName(path), card.familyName, card.firstName));
        journal(m_state.select(*pupil));
        m_told = -1; // said again after the card, even when the same pupil
        tellCurrent();
    }

    void finish() {
        // Guards against a second call, as when "fin" is followed by the end of input.
        if (m_ended)
            return;
        // Runs before m_ended is set, since scan does nothing afterwards.
        scan(); // what is whole already
        m_ended = true;
        for (const int pupil : m_state.withoutPhoto()) {
            const SessionPupil& missing = m_state.pupils().at(pupil);
            writeTo(
                stdout,
                QStringLiteral("SANS PHOTO\t%1\t%2\n").arg(missing.familyName, missing.firstName));
        }
        // Ends exec in run; runSessionCommand then returns kExitDone too.
        QCoreApplication::exit(kExitDone);
    }

    SessionState m_state;
    QString m_watch;
    QString m_to;
    bool m_advance;
    double m_cropRatio;
    std::unique_ptr<FaceFinder> m_finder;
    // Owned and opened for appending by runSessionCommand.
    QFile& m_journal;
    QFileSystemWatcher m_watcher;
    // Standard-input bytes that do not yet end in a newline.
    QByteArray m_pending;
    // Filled only by photos filed in this run, so raw files of photos filed before a restart find
    // no entry.
    QHash<QString, QString> m_shotOfSource; // a source's base name: its target
    // -1 means no pupil told yet; takeCard resets it to force the line again.
    int m_told = -1;
    bool m_ended = false;
};

} // namespace

int runSessionCommand(const QStringList& args) {
    // Kept alive for the whole command, including the event loop in day.run().
    const CommandApplication application;
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    // The value names make these options take a value, which is what parseOptions' fault check
    // looks at.
    const QCommandLineOption watch(QStringLiteral("watch"), QString(), QStringLiteral("D"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("D"));
    const QCommandLineOption codeColumn(QStringLiteral("code-column"), QString(),
                                        QStringLiteral("N"));
    const QCommandLineOption advance(QStringLiteral("advance"));
    const QCommandLineOption frame(QStringLiteral("frame"));
    const QCommandLineOption ratio(QStringLiteral("ratio"), QString(), QStringLiteral("R"));
    const QCommandLineOption ignoreFirstName(QStringLiteral("ignore-first-name"));
    const Result<GenerateOptions> parsed = parseRosterOptions(
        parser, {help, watch, to, codeColumn, advance, frame, ratio, ignoreFirstName}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliSession", kHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    if (parsed->rosterPath.isEmpty())
        return usageError(Text::tr("l'option --roster FICHIER est obligatoire."));
    if (!parser.isSet(watch) || !parser.isSet(to))
        return usageError(
            Text::tr("les options --watch DOSSIER et --to DOSSIER sont obligatoires."));
    // Absolute paths so that the taken paths match those that scan builds with absoluteFilePath.
    const QString watched = QFileInfo(parser.value(watch)).absoluteFilePath();
    const QString folder = QFileInfo(parser.value(to)).absoluteFilePath();
    if (!QFileInfo(watched).isDir())
        return usageError(Text::tr("le dossier « %1 » n'existe pas.").arg(watched));
    if ((parser.isSet(ratio) || parser.isSet(ignoreFirstName)) && !parser.isSet(frame))
        return usageError(Text::tr("--ratio et --ignore-first-name ne vont qu'avec --frame."));
    // The default is passed as the text "0,75"; without --frame the ratio is 0 and
    // PictureDay::frame does nothing.
    const double cropRatio =
        parser.isSet(frame) ? cropRatioForCellRatio(parser.isSet(ratio) ? parser.value(ratio)
                                                                        : QStringLiteral("0,75"),
                                                    parser.isSet(ignoreFirstName))
                            : 0;
    // Without --code-column this gives 0, so the code index passed below is -1; "--code-column 3"
    // gives index 2.
    const std::optional<int> codes =
        parser.isSet(codeColumn) ? columnNumberOf(parser.value(codeColumn)) : std::optional(0);
    if (!codes)
        return usageError(Text::tr("--code-column attend un numéro de colonne, pas « %1 ».")
                              .arg(parser.value(codeColumn)));
    const auto rows = selectedRosterRows(*parsed);
    if (!rows)
        return usageError(rows.error().message);
    // A pupil's code is the one on the card `vizaro cards` prints for the row.
    QList<SessionPupil> pupils;
    // Name and first-name columns default to 1 and 2, passed as zero-based indices 0 and 1.
    for (const Card& card : cardsOfRows(*rows, parsed->nameColumn.value_or(1) - 1,
                                        parsed->firstNameColumn.value_or(2) - 1, -1, *codes - 1))
        pupils.append({card.familyName, card.firstName, card.code});

    // Made first because the journal lives in this folder.
    if (const Result<void> made = makeFolderWithParents(folder); !made) {
        writeMessage(made.error().message);
        return kExitCannotWrite;
    }
    // The journal: replayed when the session is started again, begun otherwise.
    QFile journal(QDir(folder).filePath(QString::fromLatin1(kJournalName)));
    // The journal's existence alone decides whether to resume; an existing journal that cannot be
    // opened is replayed as empty.
    const bool resumed = journal.exists();
    QByteArray earlier;
    if (resumed && journal.open(QIODevice::ReadOnly))
        earlier = journal.readAll();
    journal.close();
    Result<SessionState> state = SessionState::replay(pupils, earlier);
    // A journal that replay rejects ends the command with status 2.
    if (!state)
        return usageError(state.error().message);
    // Appending keeps the replayed lines, so a later restart replays the whole session.
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        writeMessage(Text::tr("Le journal de la séance « %1 » ne peut pas être écrit : %2.")
                         .arg(displayName(journal.fileName()), journal.errorString()));
        return kExitCannotWrite;
    }
    QString recovered;
    if (!resumed) {
        // Photos there before the session are not the session's.
        for (const QFileInfo& file :
             QDir(watched).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            if (const QString line = state->recordTaken(file.absoluteFilePath()); !line.isEmpty())
                journal.write(line.toUtf8() + '\n');
        // Files present before a first start are noted in name order, so they are never filed.
        journal.flush();
    } else if (state->lastShot()) {
        // A kill may have come between noting the last shot and filing (or framing) it.
        recovered = state->lastShot()->target;
        // Filing the last shot again covers a kill between the journal line and the copy; its
        // framing waits for PictureDay, which owns the FaceFinder.
        if (const Result<void> filed = fileShot(*state->lastShot()); !filed)
            writeMessage(filed.error().message);
    }
    // The state is moved in; the journal is passed by reference and stays open while run lasts.
    PictureDay day(std::move(*state), watched, folder, parser.isSet(advance), cropRatio, journal);
    if (!recovered.isEmpty())
        day.frame(recovered);
    day.run();
    // Once run returns the status is always 0, the status finish also gives the event loop.
    return kExitDone;
}

} // namespace vizaro
