#include "cli/cli_frame.h"

#include "board/codecfile.h"
#include "cli/cli_options.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "photoedit/editmessages.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoedit/workingfolder.h"

#include <QCommandLineParser>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace vizaro {

namespace {

const char kHelp[] =
    R"(Utilisation : vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...

Cadre chaque portrait sur son visage, sur place, l'une après l'autre : le visage trouvé sur
la photo est placé au même endroit et à la même taille sur toutes, les yeux sur la ligne du
tiers supérieur, le visage centré, la tête (du sommet du crâne au menton) occupant à peu près
la moitié de la hauteur du cadre. Le cadre a les proportions de celui du gestionnaire
d'images pour les cases du trombinoscope :
  --ratio R              rapport largeur/hauteur de chaque case, écrit « 0,75 » ou « 0.75 »
                         (0,75 par défaut)
  --ignore-first-name    les cases n'affichent pas de prénom (la photo y est plus haute)
  --dry-run              n'écrit rien ; affiche pour chaque photo son cadre en pixels de la
                         photo redressée : PHOTO, x, y, largeur, hauteur, séparés par une
                         tabulation, ou PHOTO puis « - » quand aucun visage n'est trouvé ;
                         une photo laissée telle quelle a pour cadre la photo entière

Une photo trop serrée pour ce cadrage (un gros plan) reçoit le plus grand cadre qui garde les
yeux sur la ligne du tiers et le visage aussi centré que possible ; elle est signalée comme
serrée sur la sortie d'erreur. Une photo que le cadre couvrirait presque entièrement (98 % au
moins dans les deux sens) est laissée telle quelle, de même qu'une photo déjà aux proportions
du cadre dont les yeux sont sur la ligne du tiers et le visage à la taille voulue, à la
précision près avec laquelle un visage est trouvé : cadrer deux fois ne change rien la seconde
fois. Une photo sans visage est laissée telle quelle et nommée sur la sortie d'erreur, de
même qu'une photo où plusieurs visages se valent (plusieurs personnes : rien ne dit laquelle
est le portrait).
La photo cadrée est enregistrée redressée (JPEG de qualité 90 ou PNG selon son contenu), sans
ses métadonnées, écrite à côté de l'ancienne puis la remplaçant d'un seul coup. Un nom qui
commence par « - » se donne après « -- ».

Codes de sortie : 0 toutes les photos sont cadrées (ou l'étaient déjà), 1 une ou plusieurs
n'ont pas de visage, en ont plusieurs ou n'ont pas pu être lues, 2 erreur d'utilisation, 3 une
ou plusieurs n'ont pas pu être réenregistrées (elles sont laissées intactes).
)";

int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro frame"), error);
}

void tell(const Failure& failure) {
    writeTo(stderr, failure.detail.isEmpty()
                        ? failure.message + u'\n'
                        : QStringLiteral("%1 %2\n").arg(failure.message, failure.detail));
}

using FramingOutcome = Result<PhotoFraming, FramingFailure>;

// The outcome of each photo, filled by the workers in any order, taken by the main thread in the
// order the photos were given (what is printed keeps that order).
class OrderedOutcomes {
public:
    explicit OrderedOutcomes(qsizetype count) : m_outcomes(size_t(count)) {}
    void put(qsizetype i, FramingOutcome outcome) {
        {
            const std::lock_guard lock(m_mutex);
            m_outcomes[size_t(i)].emplace(std::move(outcome));
        }
        m_filled.notify_all();
    }
    FramingOutcome take(qsizetype i) {
        std::unique_lock lock(m_mutex);
        m_filled.wait(lock, [&] { return m_outcomes[size_t(i)].has_value(); });
        return std::move(*m_outcomes[size_t(i)]);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_filled;
    std::vector<std::optional<FramingOutcome>> m_outcomes;
};

// Photos framed at once: a 12-megapixel photo cut the long way holds about 100 MB while it is
// written, so two at a time keep a class within 250 MB, and keep up with two decoding processes.
constexpr int kFramingWorkers = 2;

// Workers that take the photos in turn, each with its own face finder (a detector is not shared
// between threads).
template <typename FrameOne>
QList<QFuture<void>> startFramingWorkers(const QStringList& files, const FrameOne& frameOne,
                                         OrderedOutcomes& outcomes) {
    const auto next = std::make_shared<std::atomic<qsizetype>>(0);
    QList<QFuture<void>> workers;
    const qsizetype count = std::min<qsizetype>(kFramingWorkers, files.size());
    for (qsizetype w = 0; w < count; ++w)
        workers.append(QtConcurrent::run([&files, &frameOne, &outcomes, next] {
            FaceFinder finder;
            for (qsizetype i = (*next)++; i < files.size(); i = (*next)++)
                outcomes.put(i, frameOne(finder, files.at(i)));
        }));
    return workers;
}

} // namespace

int runFrameCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption ratio(QStringLiteral("ratio"), QString(), QStringLiteral("R"));
    const QCommandLineOption ignoreFirstName(QStringLiteral("ignore-first-name"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const Result<void> parsed = parseOptions(parser, {help, ratio, ignoreFirstName, dryRun}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QString::fromUtf8(kHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(QStringLiteral("il manque les photos à cadrer."));

    const double cropRatio =
        cropRatioForCellRatio(parser.isSet(ratio) ? parser.value(ratio) : QStringLiteral("0,75"),
                              parser.isSet(ignoreFirstName));
    const bool writing = !parser.isSet(dryRun);
    if (writing)
        removeLeftoverWorkingFolders();
    const auto frameOne = [&](FaceFinder& finder,
                              const QString& file) -> Result<PhotoFraming, FramingFailure> {
        if (writing)
            return framePhotoFile(finder, file, cropRatio);
        const Result<QByteArray> bytes = codec::readPhotoBytes(file);
        if (!bytes)
            return FramingFailure{bytes.error(), false};
        const Result<PhotoFraming> plan = planFraming(finder, *bytes, file, cropRatio);
        if (!plan)
            return FramingFailure{plan.error(), false};
        return *plan;
    };
    OrderedOutcomes outcomes(files.size());
    const QList<QFuture<void>> workers = startFramingWorkers(files, frameOne, outcomes);
    int status = kExitDone;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& file = files.at(i);
        const FramingOutcome framing = outcomes.take(i);
        if (!framing) {
            tell(framing.error());
            status = std::max(status, framing.error().written ? kExitCannotWrite : kExitRefused);
            continue;
        }
        const bool noFace = framing->kind == PhotoFraming::Kind::NoFace;
        if (!writing) {
            const QRect frame = framing->frame;
            writeTo(stdout, noFace ? file + QStringLiteral("\t-\n")
                                   : QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                                         .arg(file)
                                         .arg(frame.x())
                                         .arg(frame.y())
                                         .arg(frame.width())
                                         .arg(frame.height()));
        }
        if (noFace) {
            writeTo(stderr, QStringLiteral("Aucun visage trouvé sur la photo %1 : elle est "
                                           "laissée telle quelle.\n")
                                .arg(quotedPath(file)));
            status = std::max(status, kExitRefused);
        } else if (framing->kind == PhotoFraming::Kind::SeveralFaces) {
            writeTo(stderr, QStringLiteral("Plusieurs visages sur la photo %1 : elle est "
                                           "laissée telle quelle.\n")
                                .arg(quotedPath(file)));
            status = std::max(status, kExitRefused);
        } else if (framing->tight) {
            writeTo(stderr, QStringLiteral("La photo %1 est serrée : le visage y est trop près "
                                           "des bords pour le cadrage habituel.\n")
                                .arg(quotedPath(file)));
        }
    }
    for (QFuture<void> worker : workers)
        worker.waitForFinished();
    return status;
}

} // namespace vizaro
