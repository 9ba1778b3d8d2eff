/*
 * Runs the rotate sub-command. It parses --right or --left and the photo paths, insists on exactly
 * one direction and at least one photo, and clears leftover working folders. It then turns the
 * photos one by one through rotatePhotoFile on a single-worker BatchRunner. The result callback
 * only records failures, so one photo that cannot be turned does not stop the others, and the
 * command's status becomes 1.
 */
#include "cli/cli_rotate.h"

#include "cli/cli_options.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "photoedit/photorotation.h"
#include "photoedit/workingfolder.h"
#include "roster/batchrunner.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliRotate)
};

// Translated only when printed, under the "CliRotate" context that the print call repeats.
const char kHelp[] =
    QT_TRANSLATE_NOOP("CliRotate", R"(Utilisation : vizaro rotate --right|--left FICHIER...

Fait pivoter chaque photo d'un quart de tour, sur place, l'une après l'autre :
  --right   pivoter de 90° sur la droite (sens des aiguilles d'une montre)
  --left    pivoter de 90° sur la gauche

Le format se reconnaît au contenu du fichier (PNG ou JPEG), quelle que soit son extension.
Une photo JPEG dont la largeur et la hauteur tombent juste sur ses blocs (multiples de 8 ou
de 16 pixels selon son échantillonnage) pivote sans aucune perte ; toute autre photo est
décodée puis réenregistrée dans son format (JPEG de qualité 90, PNG RVB 8 bits), sans ses
métadonnées (l'orientation EXIF n'est ni lue ni appliquée). La nouvelle photo est écrite à
côté de l'ancienne puis la remplace d'un seul coup : interrompue, la commande ne laisse
jamais de photo à moitié écrite. Une photo en lecture seule devient modifiable par son
propriétaire. Un nom qui commence par « - » se donne après « -- » :
  vizaro rotate --left -- -photo.jpg

Codes de sortie : 0 toutes les photos ont pivoté, 1 une ou plusieurs n'ont pas pu pivoter
(leurs noms sont écrits sur la sortie d'erreur, ces fichiers sont laissés intacts),
2 erreur d'utilisation.
)");

int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro rotate"), error);
}

} // namespace

int runRotateCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption right(QStringLiteral("right"));
    const QCommandLineOption left(QStringLiteral("left"));
    // Both directions are declared without a value name, so parseOptions rejects "--right=x" as a
    // value given to an option that takes none.
    const Result<void> parsed = parseOptions(parser, {help, right, left}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliRotate", kHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    // Both sides are equal when both directions or neither are given, and both cases are usage
    // errors.
    if (parser.isSet(right) == parser.isSet(left))
        return usageError(Text::tr("il faut une direction : --right ou --left."));
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(Text::tr("il manque les photos à faire pivoter."));

    // After the check above exactly one direction is set, so testing --right alone is enough.
    const TurnDirection direction =
        parser.isSet(right) ? TurnDirection::Clockwise : TurnDirection::CounterClockwise;
    // Called once before the batch starts, never between photos.
    removeLeftoverWorkingFolders();
    // One photo after the other: a photo named twice is turned twice, and never by two workers
    // at once.
    int status = kExitDone;
    BatchRunner runner(1);
    // runInOrder gives results back by index, so stderr names the failed photos in the order they
    // were typed.
    runner.runInOrder(
        int(files.size()), [&](int i, int) { return rotatePhotoFile(files.at(i), direction); },
        [&status](int, Result<TurnMethod>&& turned) {
            // A success says nothing, whichever TurnMethod was used.
            if (turned)
                return;
            // A single failure is enough to make the whole command end with status 1.
            status = kExitRefused;
            const Failure& failure = turned.error();
            // With a detail the line reads "MESSAGE DETAIL", separated by one space; without one,
            // just the message.
            writeTo(stderr, failure.detail.isEmpty()
                                ? failure.message + u'\n'
                                : QStringLiteral("%1 %2\n").arg(failure.message, failure.detail));
        });
    // Still kExitDone only when every callback saw a success.
    return status;
}

} // namespace vizaro
