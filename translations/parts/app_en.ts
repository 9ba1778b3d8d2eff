<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>vizaro::MainWindow</name>
    <message>
        <location filename="../../src/app/mainwindow.h" line="+54"/>
        <source>Le trombinoscope ne prend que les photos JPEG et PNG : importez les photos HEIC/WebP avec le bouton « Importer… » du gestionnaire d&apos;images (ou vizaro import).</source>
        <translation>The board only takes JPEG and PNG photos: import the HEIC/WebP photos with the &quot;Import…&quot; button of the image manager (or vizaro import).</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_generate.cpp" line="+22"/>
        <source><byte value="xd"/>Souhaitez-vous également créer une copie des images au format NOM.Prénom ?</source>
        <translation><byte value="xd"/>Do you also want to make a copy of the images named NAME.First name?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>PDF pour impression (*.pdf)</source>
        <translation>PDF for print (*.pdf)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source><byte value="xd"/><byte value="xd"/>Générer le trombinoscope quand même ?</source>
        <translation><byte value="xd"/><byte value="xd"/>Generate the board anyway?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Trombinoscope correctement enregistré !<byte value="xd"/><byte value="xd"/>Souhaitez-vous l&apos;ouvrir ?</source>
        <translation>Board saved successfully!<byte value="xd"/><byte value="xd"/>Do you want to open it?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Trombinoscope enregistré, mais incomplet :</source>
        <translation>Board saved, but incomplete:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cette photo n&apos;a pas pu être lue ; sa case reste sans photo :</source>
        <translation>This photo could not be read; its cell stays without a photo:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ces photos n&apos;ont pas pu être lues ; leurs cases restent sans photo :</source>
        <translation>These photos could not be read; their cells stay without a photo:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>1 copie nommée n&apos;a pas pu être écrite.</source>
        <translation>1 named copy could not be written.</translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>%n copies nommées n&apos;ont pas pu être écrites.</source>
        <translation>
            <numerusform>%n named copy could not be written.</numerusform>
            <numerusform>%n named copies could not be written.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source><byte value="xd"/><byte value="xd"/>Souhaitez-vous l&apos;ouvrir ?</source>
        <translation><byte value="xd"/><byte value="xd"/>Do you want to open it?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Choix du fichier à enregistrer</source>
        <translation>Choose the file to save</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fichiers PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Images JPG (*.jpg *.jpeg)</source>
        <translation>JPG images (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Images BMP (*.bmp)</source>
        <translation>BMP images (*.bmp)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Photos associées par nom :<byte value="xd"/>%1</source>
        <translation>Photos paired by name:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Classe %1 sur %2 (%3) : photo %4 sur %5</source>
        <translation>Class %1 of %2 (%3): photo %4 of %5</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>Aucune classe ne peut être faite :<byte value="xd"/>%1</source>
        <translation>No class can be made:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ces classes ne peuvent pas être faites :<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Faire les autres classes ?</source>
        <translation>These classes cannot be made:<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Make the other classes?</translation>
    </message>
    <message>
        <location line="+53"/>
        <location line="+15"/>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le fichier &quot;%1&quot;.</source>
        <translation><byte value="xd"/>Could not open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_layout.cpp" line="+117"/>
        <source>Fichiers de données</source>
        <translation>Data files</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>TAB</source>
        <translation>TAB</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Séparateur</source>
        <translation>Separator</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Fichier CSV / TXT :</source>
        <translation>CSV / TXT file:</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Noms :</source>
        <translation>Family names:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sélectionnez le champ correspondant aux noms de famille</source>
        <translation>Select the field holding the family names</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Prénoms :</source>
        <translation>First names:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sélectionnez le champ correspondant aux prénoms</source>
        <translation>Select the field holding the first names</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Classes :</source>
        <translation>Classes:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Facultatif : un trombinoscope par classe</source>
        <translation>Optional: one board per class</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ignorer le champ &quot;Prénom&quot;</source>
        <translation>Ignore the &quot;First name&quot; field</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Créer CSV</source>
        <translation>Create CSV</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Crée un fichier CSV à partir d&apos;un dossier contenant des images JPG dont le nom de fichier est au format &quot;NOM Prénom.jpg&quot;</source>
        <translation>Creates a CSV file from a folder of JPG images whose file names follow the pattern &quot;NAME First name.jpg&quot;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Affichage</source>
        <translation>Display</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Largeur/Hauteur :</source>
        <translation>Width/Height:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Indiquez le rapport des dimensions de chaque case du trombinoscope</source>
        <translation>Enter the width-to-height ratio of each cell of the board</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Paysage</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Orientation :</source>
        <translation>Orientation:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Arrière-plan des photos :</source>
        <translation>Photo background:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Paramètres du trombinoscope</source>
        <translation>Board settings</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Titre :</source>
        <translation>Title:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exemples : &quot;Classe de 5è3&quot; ou &quot;Natation minimes&quot;</source>
        <translation>Examples: &quot;Class 7B&quot; or &quot;Junior swimmers&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Sous-titre :</source>
        <translation>Subtitle:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exemple : &quot;Année 2011-2012&quot;</source>
        <translation>Example: &quot;Year 2011-2012&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choisissez le dossier des photos</source>
        <translation>Choose the photo folder</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Gestionnaire d&apos;images</source>
        <translation>Image manager</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Dossier photos :</source>
        <translation>Photo folder:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Toutes les images JPG contenues dans le dossier seront prises en compte (sauf sous-dossiers).</source>
        <translation>Every JPG image in the folder will be used (not those in sub-folders).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Associer les photos par nom</source>
        <translation>Pair photos by name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Chaque ligne reçoit la photo dont le nom de fichier est fait de ses nom et prénom (« DUPONT Jean.jpg », « jean-dupont_2.png »), quel que soit l&apos;ordre de la liste ; une personne sans photo reçoit une silhouette, une photo sans personne est laissée de côté.</source>
        <translation>Each row gets the photo whose file name is made of its family name and first name (&quot;DUPONT Jean.jpg&quot;, &quot;jean-dupont_2.png&quot;), whatever the order of the list; a person without a photo gets a silhouette, a photo without a person is left out.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>Sélectionnez les lignes à inclure après avoir trié la liste de sorte que les noms des fichiers JPG soient ordonnés comme la sélection, puis cliquez sur &quot;Générer&quot;.</source>
        <translation>Sort the list so that the JPG file names are in the same order as the selection, select the rows to include, then click &quot;Generate&quot;.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Générer</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Aperçu</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Voir le trombinoscope avant de l&apos;enregistrer</source>
        <translation>See the board before saving it</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Développé par</source>
        <translation>Developed by</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ecrire un mail</source>
        <translation>Send an email</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Site Web</source>
        <translation>Website</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accéder au site</source>
        <translation>Visit the website</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_links.cpp" line="+57"/>
        <source>Aide de %1</source>
        <translation>%1 Help</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location line="+27"/>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le programme de messagerie pour écrire à %1.</source>
        <translation><byte value="xd"/>Could not open the mail program to write to %1.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le site %1.</source>
        <translation><byte value="xd"/>Could not open the website %1.</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_preview.cpp" line="+65"/>
        <source> - Aperçu</source>
        <translation> - Preview</translation>
    </message>
    <message>
        <location line="+30"/>
        <source><byte value="xd"/>Impossible d&apos;ouvrir la photo &quot;%1&quot;.</source>
        <translation><byte value="xd"/>Could not open the photo &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_roster.cpp" line="+49"/>
        <source>« %1 »</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Choix d&apos;un fichier CSV de données</source>
        <translation>Choose a CSV data file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fichiers CSV et TXT  (*.csv *.txt)</source>
        <translation>CSV and TXT files (*.csv *.txt)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Tous les fichiers (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>Aucune</source>
        <extracomment>No class column: one board for the whole selection</extracomment>
        <translation>None</translation>
    </message>
    <message>
        <location line="+10"/>
        <source><byte value="xd"/>%1 : %2.</source>
        <translation><byte value="xd"/>%1: %2.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Le fichier %1 ne contient aucune ligne : la liste reste vide.</source>
        <translation>The file %1 holds no rows: the list stays empty.</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>Lignes sélectionnées : %1 - Photos trouvées : %2</source>
        <translation>Selected rows: %1 - Photos found: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> (dossier illisible : %1)</source>
        <translation> (unreadable folder: %1)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source> - HEIC/WebP à importer : %1</source>
        <translation> - HEIC/WebP to import: %1</translation>
    </message>
    <message>
        <location filename="../../src/app/mainwindow_rosterfromphotos.cpp" line="+26"/>
        <source>Sélection du fichier destination</source>
        <translation>Choose the destination file</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Sélection d&apos;un dossier contenant des photos :</source>
        <translation>Select a folder of photos:</translation>
    </message>
</context>
<context>
    <name>vizaro::PreviewWindow</name>
    <message>
        <location filename="../../src/app/previewwindow.cpp" line="+110"/>
        <source>
La photo n&apos;a pas pu être lue : sa case restera sans photo</source>
        <translation>
The photo could not be read: its cell will stay without a photo</translation>
    </message>
    <message>
        <location line="+194"/>
        <source> ; </source>
        <comment>between two remarks of the check line</comment>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>vizaro::RosterListView</name>
    <message>
        <location filename="../../src/app/rosterlistview.cpp" line="+143"/>
        <source>Trier par « %1 »</source>
        <translation>Sort by &quot;%1&quot;</translation>
    </message>
</context>
</TS>
