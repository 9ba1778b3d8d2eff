// The main window's controls, their texts, hints, colours and layout, top to bottom: roster
// file group, display group, board group, roster list with its count line, foot.
#include "app/colorsquare.h"
#include "app/linklabel.h"
#include "app/mainwindow.h"
#include "app/rosterlistview.h"
#include "ui/elidingcombobox.h"
#include "ui/folderchooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vizaro {

namespace {

// The Base and Button colour of the inputs the user types in or chooses from: the ratio, title and
// subtitle boxes, the three column choosers and the photo folder box.
const QColor kInputColor(0xFE, 0xE7, 0x96);
// A second input colour, kept for the roster file row (its read-only name box and the separator
// chooser), so that row stands apart from the board's own parameters.
const QColor kFileColor(0xFE, 0xE1, 0x81);

// Gives a control its own name and returns it, so that creation reads as one line.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    // The name is read as Latin-1, so every name passed here must be a plain literal in that
    // range; these names are how the controls are found elsewhere.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Starts from the widget's current palette so that only the Base and Button roles change and every
// other colour still comes from the style.
void setInputColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Button, color); // a drop-down list without edit paints this
    widget->setPalette(palette);
}

// Every control gets its parent at creation, so Qt deletes it with the window; nothing here is
// freed by hand.
QLabel* label(const QString& text, const char* name, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

// The small italic explanations beside or under the inputs; a long one may wrap.
QLabel* hintLabel(const QString& text, const char* name, QWidget* parent, bool wrap = false) {
    // The hint's font is set to 7 points outright, whatever the style's default size, and made
    // italic.
    QLabel* hint = label(text, name, parent);
    QFont italic = hint->font();
    italic.setItalic(true);
    italic.setPointSize(7);
    hint->setFont(italic);
    hint->setWordWrap(wrap);
    // A wrapped hint keeps room for two lines however small the window: the layout of a window
    // does not ask a label how high its width makes it.
    if (wrap)
        hint->setMinimumHeight(
            hint->heightForWidth(QFontMetrics(italic).horizontalAdvance(text) * 3 / 5));
    // Example: a hint 500 pixels wide on one line is measured at 300 pixels, where it has to wrap,
    // so its minimum height comes out at two lines rather than one.
    return hint;
}

// Every typed input is made through here so that it carries both its name and the input colour.
QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* edit = named(new QLineEdit(parent), name);
    setInputColor(edit, kInputColor);
    return edit;
}

QComboBox* dropDownList(const char* name, QWidget* parent) {
    // The column choices show several sample values: a long one ends with "…".
    auto* list = named(new ElidingComboBox(parent), name);
    // A fixed width keeps the three column choosers aligned under one another and stops a long
    // sample value from widening the window.
    list->setFixedWidth(125);
    setInputColor(list, kInputColor);
    return list;
}

QGroupBox* groupBox(const QString& title, const char* name, QWidget* parent) {
    return named(new QGroupBox(title, parent), name);
}

// Column 0 holds the labels at their natural width; column 1 stretches, so any extra width goes to
// the inputs and their hints.
QGridLayout* groupGrid(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 2, 8, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    return grid;
}

// A null entry becomes a stretch of factor 1. For example, {a, nullptr, b} pushes b to the right
// edge, and {nullptr, x, nullptr} centres x. The layout has no parent until the caller adds it to
// a grid or box.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    layout->setSpacing(4);
    for (QWidget* widget : widgets) {
        if (widget)
            layout->addWidget(widget);
        else
            layout->addStretch(1);
    }
    return layout;
}

} // namespace

// The order of the calls sets the order from top to bottom. Only the roster list gets a stretch,
// so a taller window gives all its extra height to the list. The member pointers stay null until
// their build function has run.
void MainWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addWidget(buildFileGroup());
    layout->addWidget(buildDisplayGroup());
    layout->addWidget(buildBoardGroup());
    layout->addWidget(buildRosterList(), 1);
    layout->addWidget(buildFoot());
}

// A five-row grid: the file row, then the name, first name and class choosers, then the buttons.
// The labels sit in column 0 and everything else in column 1.
QWidget* MainWindow::buildFileGroup() {
    QGroupBox* group = groupBox(tr("Fichiers de données"), "GroupeFichier", this);
    QGridLayout* grid = groupGrid(group);

    m_rosterFile = named(new QLineEdit(group), "FichierCSV");
    // Read-only: the roster file name is put in by the "..." button and setRosterFileName, never
    // typed.
    m_rosterFile->setReadOnly(true);
    setInputColor(m_rosterFile, kFileColor);
    m_rosterFileButton = named(new QToolButton(group), "FichierCSV_Bouton");
    m_rosterFileButton->setText(QStringLiteral("..."));
    m_rosterFileButton->setAutoRaise(true);
    m_separatorChooser = named(new QComboBox(group), "FichierCSV_Separateur");
    // Index 0 is ";", index 1 is "," and index 2 is a translated word rather than the tab
    // character itself.
    m_separatorChooser->addItems({QStringLiteral(";"), QStringLiteral(","), tr("TAB")});
    m_separatorChooser->setCurrentIndex(0);
    m_separatorChooser->setToolTip(tr("Séparateur"));
    setInputColor(m_separatorChooser, kFileColor);
    m_reloadButton = named(new QToolButton(group), "FichierCSV_Actualiser");
    m_reloadButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_reloadButton->setAutoRaise(true);
    // Starts disabled, since with no roster loaded there is nothing to reload; updateActions sets
    // it later.
    m_reloadButton->setEnabled(false);
    grid->addWidget(label(tr("Fichier CSV / TXT :"), "FichierCSV_Label", group), 0, 0);
    grid->addLayout(row({m_rosterFile, m_rosterFileButton, m_separatorChooser, m_reloadButton}), 0,
                    1);

    QLabel* nameLabel = label(tr("Noms :"), "ChampNom_Label", group);
    m_nameColumnChooser = dropDownList("ChampNom", group);
    QLabel* nameHint = hintLabel(tr("Sélectionnez le champ correspondant aux noms de famille"),
                                 "ChampNom_Infos", group);
    grid->addWidget(nameLabel, 1, 0);
    grid->addLayout(row({m_nameColumnChooser, nameHint}), 1, 1);

    QLabel* firstNameLabel = label(tr("Prénoms :"), "ChampPrenom_Label", group);
    m_firstNameColumnChooser = dropDownList("ChampPrenom", group);
    QLabel* firstNameHint = hintLabel(tr("Sélectionnez le champ correspondant aux prénoms"),
                                      "ChampPrenom_Infos", group);
    grid->addWidget(firstNameLabel, 2, 0);
    grid->addLayout(row({m_firstNameColumnChooser, firstNameHint}), 2, 1);
    QLabel* classLabel = label(tr("Classes :"), "ChampClasse_Label", group);
    m_classColumnChooser = dropDownList("ChampClasse", group);
    QLabel* classHint =
        hintLabel(tr("Facultatif : un trombinoscope par classe"), "ChampClasse_Infos", group);
    grid->addWidget(classLabel, 3, 0);
    grid->addLayout(row({m_classColumnChooser, classHint}), 3, 1);
    // The labels and hints are listed with the choosers so that each whole row greys out together,
    // not just its drop-down.
    m_fieldChoiceControls = {nameLabel,      m_nameColumnChooser,      nameHint,
                             firstNameLabel, m_firstNameColumnChooser, firstNameHint,
                             classLabel,     m_classColumnChooser,     classHint};

    m_ignoreFirstName =
        named(new QCheckBox(tr("Ignorer le champ \"Prénom\""), group), "ChampPrenom_Ignorer");
    m_rosterFromPhotosButton = named(new QPushButton(tr("Créer CSV"), group), "CreerCSV");
    m_rosterFromPhotosButton->setToolTip(
        tr("Crée un fichier CSV à partir d'un dossier contenant des images JPG dont "
           "le nom de fichier est au format \"NOM Prénom.jpg\""));
    m_cardsButton = named(new QPushButton(tr("Cartes…"), group), "Cartes");
    m_cardsButton->setToolTip(tr("Enregistre pour les personnes sélectionnées des cartes (ou des "
                                 "badges avec leurs photos) à imprimer, avec un code QR"));
    // Row 4 leaves column 0 empty; the null stretch keeps the check box on the left and pushes the
    // two buttons to the right edge.
    grid->addLayout(row({m_ignoreFirstName, nullptr, m_cardsButton, m_rosterFromPhotosButton}), 4,
                    1);
    return group;
}

QWidget* MainWindow::buildDisplayGroup() {
    QGroupBox* group = groupBox(tr("Affichage"), "GroupeAffichage", this);
    QGridLayout* grid = groupGrid(group);

    // 60 pixels holds a short decimal ratio; RatioExit rewrites the text in its French form when
    // the box is left.
    m_ratio = lineEdit("Ratio", group);
    m_ratio->setFixedWidth(60);
    grid->addWidget(label(tr("Largeur/Hauteur :"), "Ratio_Label", group), 0, 0);
    grid->addLayout(
        row({m_ratio,
             hintLabel(tr("Indiquez le rapport des dimensions de chaque case du trombinoscope"),
                       "Ratio_Infos", group)}),
        0, 1);

    m_landscape = named(new QRadioButton(tr("Paysage"), group), "Orientation_Paysage");
    m_portrait = named(new QRadioButton(tr("Portrait"), group), "Orientation_Portrait");
    // Both radio buttons have the same parent group, so Qt keeps exactly one of them checked.
    // Landscape is the state at start, since nothing is saved between runs.
    m_landscape->setChecked(true);
    m_photoBackground = named(new ColorSquare(group), "Remplissage");
    grid->addWidget(label(tr("Orientation :"), "Orientation_Label", group), 1, 0);
    // The stretch pushes the background label and its colour square to the right end of the
    // orientation row.
    grid->addLayout(row({m_landscape, m_portrait, nullptr,
                         label(tr("Arrière-plan des photos :"), "Remplissage_Label", group),
                         m_photoBackground}),
                    1, 1);
    return group;
}

QWidget* MainWindow::buildBoardGroup() {
    QGroupBox* group = groupBox(tr("Paramètres du trombinoscope"), "GroupeParametres", this);
    QGridLayout* grid = groupGrid(group);

    m_title = lineEdit("Titre", group);
    m_title->setMinimumWidth(150);
    grid->addWidget(label(tr("Titre :"), "Titre_Label", group), 0, 0);
    grid->addLayout(
        row({m_title, hintLabel(tr("Exemples : \"Classe de 5è3\" ou \"Natation minimes\""),
                                "Titre_Infos", group)}),
        0, 1);

    m_subtitle = lineEdit("SousTitre", group);
    m_subtitle->setMinimumWidth(150);
    grid->addWidget(label(tr("Sous-titre :"), "SousTitre_Label", group), 1, 0);
    grid->addLayout(
        row({m_subtitle, hintLabel(tr("Exemple : \"Année 2011-2012\""), "SousTitre_Infos", group)}),
        1, 1);

    // The chooser receives the same Prompts as the window, so its folder dialog goes through it
    // too. The colour is set on its inner line edit because the chooser itself is a compound
    // widget.
    m_photos = named(new FolderChooser(m_prompts, tr("Choisissez le dossier des photos"), group),
                     "Photos");
    setInputColor(m_photos->lineEdit(), kInputColor);
    m_imageManagerButton = named(new QToolButton(group), "Photos_Outils");
    m_imageManagerButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_imageManagerButton->setToolTip(tr("Gestionnaire d'images"));
    m_imageManagerButton->setAutoRaise(true);
    grid->addWidget(label(tr("Dossier photos :"), "Photos_Label", group), 2, 0);
    grid->addLayout(row({m_photos, m_imageManagerButton}), 2, 1);
    // Placed in column 1 of its own row, under the folder box, and wraps; its minimum height keeps
    // room for the second line.
    grid->addWidget(hintLabel(tr("Toutes les images JPG contenues dans le dossier "
                                 "seront prises en compte (sauf sous-dossiers)."),
                              "Photos_Infos", group, /*wrap=*/true),
                    3, 1);
    m_pairByName = named(new QCheckBox(tr("Associer les photos par nom"), group), "AssocierParNom");
    m_pairByName->setToolTip(
        tr("Chaque ligne reçoit la photo dont le nom de fichier est fait de ses nom et "
           "prénom (« DUPONT Jean.jpg », « jean-dupont_2.png »), quel que soit "
           "l'ordre de la liste ; une personne sans photo reçoit une silhouette, une "
           "photo sans personne est laissée de côté."));
    grid->addWidget(m_pairByName, 4, 1);
    return group;
}

QWidget* MainWindow::buildRosterList() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The model is a member of the window, so it lives as long as the view that shows it.
    m_rosterList = named(new RosterListView(area), "Liste");
    m_rosterList->setModel(&m_roster);
    m_rosterList->setMinimumHeight(34); // the header and a row: the rest of the window comes first
    m_countLine = named(new QLabel(area), "Liste_Infos");
    m_countLine->setAlignment(Qt::AlignCenter);
    // Inside the list area the list takes all the height and the count line keeps one line of
    // text.
    layout->addWidget(m_rosterList, 1);
    layout->addWidget(m_countLine);
    return area;
}

QWidget* MainWindow::buildFoot() {
    auto* foot = new QWidget(this);
    auto* layout = new QHBoxLayout(foot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // With autoFillBackground the panel paints its palette background behind the instructions
    // instead of showing the window through.
    auto* panel = named(new QFrame(foot), "PanelInfos");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 1, 6, 1);
    // generateByClass saves this text in m_idleInstructions, writes the class-by-class progress
    // here during the run, and schoolFinished puts the saved text back.
    m_instructions = label(tr("Sélectionnez les lignes à inclure après avoir trié la liste de "
                              "sorte que les noms des fichiers JPG soient ordonnés comme la "
                              "sélection, puis cliquez sur \"Générer\"."),
                           "Infos", panel);
    QFont italic = m_instructions->font();
    italic.setItalic(true);
    m_instructions->setFont(italic);
    m_instructions->setWordWrap(true);
    m_instructions->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(m_instructions);

    // "&Générer" and "&Aperçu" both start disabled: with no rows selected there is no board to
    // make or show.
    m_generateButton = named(new QPushButton(tr("&Générer"), foot), "Generer");
    m_generateButton->setEnabled(false);
    m_previewButton = named(new QPushButton(tr("&Aperçu"), foot), "Apercu");
    m_previewButton->setToolTip(tr("Voir le trombinoscope avant de l'enregistrer"));
    m_previewButton->setEnabled(false);
    auto* developedBy = label(tr("Développé par"), "Label_DeveloppePar", foot);
    QFont small = developedBy->font();
    small.setPointSize(7);
    developedBy->setFont(small);
    // The mail link's text stays untranslated, while the site link's text goes through tr().
    m_mail = named(new LinkLabel(QStringLiteral("Norvique"), foot), "Label_Mail");
    m_mail->setToolTip(tr("Ecrire un mail"));
    m_site = named(new LinkLabel(tr("Site Web"), foot), "Label_Site");
    m_site->setToolTip(tr("Accéder au site"));

    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    // The preview button sits to the left of "&Générer" in the side column.
    side->addLayout(row({m_previewButton, m_generateButton}));
    // Stretches on both sides centre the credit line, and the next row centres the site link the
    // same way.
    side->addLayout(row({nullptr, developedBy, m_mail, nullptr}));
    side->addLayout(row({nullptr, m_site, nullptr}));
    layout->addWidget(panel, 1);
    layout->addLayout(side);
    return foot;
}

} // namespace vizaro
