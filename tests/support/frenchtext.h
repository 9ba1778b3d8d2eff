#pragma once
// Tells French text from English: what an English interface must not show.
#include <QRegularExpression>
#include <QString>

namespace vizaro::testing {

// The first French mark of `text` (an accented letter, French quotes, a common French word),
// or an empty string when it reads as English. Paths and file names (the bundled example's
// "classe-5e3.csv") are names, not words, and are passed over.
inline QString frenchMarkIn(QString text) {
    static const QRegularExpression fileName(
        QStringLiteral("\\S*/\\S*|\\S+\\.[A-Za-z]{2,4}\\b|\\w+-\\d\\w*"));
    text.replace(fileName, QStringLiteral(" "));
    static const QRegularExpression french(
        QStringLiteral("([àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ«»]|"
                       "\\b(le|la|les|des|du|une|et|ou|avec|sans|dans|sur|est|sont|pas|ne|vous|"
                       "nous|fichier|dossier|nom|noms|colonne|liste|titre|aucune|aucun|"
                       "ouvrir|fermer|annuler|enregistrer|choisir|oui|erreur|taille|"
                       "couleur|fond|gauche|droite|haut|bas|classe|trombinoscope|"
                       "souhaitez|voulez|impossible de|illisible|introuvable|ko|mo|octets)\\b|"
                       "\\b[dlnqs]'\\w)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = french.match(text);
    return match.hasMatch() ? match.captured(0) : QString();
}

} // namespace vizaro::testing
