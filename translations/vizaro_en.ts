<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>BoardGeneration</name>
    <message>
        <source>le PDF n&apos;a aucune page</source>
        <translation>the PDF has no pages</translation>
    </message>
    <message>
        <source>Nombre d&apos;images attendues : %1<byte value="xd"/>Nombre d&apos;images trouvées : %2<byte value="xd"/><byte value="xd"/>Corrigez le problème puis recommencez.</source>
        <translation>Number of images expected: %1<byte value="xd"/>Number of images found: %2<byte value="xd"/><byte value="xd"/>Fix the problem, then try again.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Le rapport largeur/hauteur doit être compris entre 0,2 et 5 !</source>
        <translation><byte value="xd"/>The width/height ratio must be between 0.2 and 5!</translation>
    </message>
    <message>
        <source><byte value="xd"/>Une erreur est survenue durant l&apos;enregistrement du trombinoscope.</source>
        <translation><byte value="xd"/>An error occurred while saving the photo board.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Les photos sont trop nombreuses pour tenir sur la page.<byte value="xd"/><byte value="xd"/>Réduisez le nombre de lignes sélectionnées puis recommencez.</source>
        <translation><byte value="xd"/>There are too many photos to fit on the page.<byte value="xd"/><byte value="xd"/>Select fewer rows, then try again.</translation>
    </message>
</context>
<context>
    <name>BoardOutput</name>
    <message>
        <source>l&apos;image de la page n&apos;a pas été reconnue par l&apos;écriture du PDF</source>
        <translation>the page image was not recognized by the PDF writer</translation>
    </message>
</context>
<context>
    <name>BoardSettings</name>
    <message>
        <source>Les noms et les prénoms sont lus dans la même colonne (champ %1) : chaque case portera deux fois le même texte.</source>
        <translation>Family names and first names are read from the same column (field %1): each cell will show the same text twice.</translation>
    </message>
</context>
<context>
    <name>CardSheet</name>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>image vide</source>
        <translation>empty image</translation>
    </message>
    <message>
        <source>Le code « %1 » ne tient pas dans un code QR.</source>
        <translation>The code &quot;%1&quot; does not fit in a QR code.</translation>
    </message>
    <message>
        <source>Le PDF des cartes n&apos;a pas pu être commencé.</source>
        <translation>The PDF of the cards could not be started.</translation>
    </message>
    <message>
        <source>Cartes arrêtées : rien n&apos;a été écrit.</source>
        <translation>Cards stopped: nothing was written.</translation>
    </message>
</context>
<context>
    <name>CliCards</name>
    <message>
        <source>Utilisation : vizaro cards --roster FICHIER [options de liste] --output FICHIER.pdf
                    [--code-column N] [--group-by N] [--photos DOSSIER [--pair-by-name]]
                    [--sheet cr80|label] [--paper A4|letter]

Écrit un PDF à imprimer : une carte par ligne retenue de la liste, dans l&apos;ordre de la liste,
avec le nom et le prénom (en texte), la classe avec --group-by, et un code QR du code de la
personne, que le lecteur de la séance photo lit sur la carte ou sur une photo de la carte.
Les options de liste sont celles de vizaro generate : --separator, --name-column,
--first-name-column, --sort-column, --no-sort, --descending, --rows.
  --output FICHIER     le PDF à écrire
  --code-column N      la colonne du code de chaque personne ; sans elle, le code est
                       « NOM Prénom »
  --group-by N         la colonne de la classe, écrite sur la carte
  --photos DOSSIER     des badges : la photo de chaque personne, droite, sur sa carte ; les
                       photos sont associées une à une aux lignes dans l&apos;ordre naturel de
                       leurs noms (il en faut autant que de lignes)
  --pair-by-name       avec --photos : chaque ligne prend la photo qui porte son nom et son
                       prénom ; une personne sans photo reçoit une silhouette
  --sheet FORMAT       cr80 (par défaut) : cartes de 85,6 x 54 mm, 10 par page A4, avec des
                       traits de coupe ; label : étiquettes de 63,5 x 38,1 mm, 21 par page A4
  --paper FORMAT       A4 (par défaut) ou letter

Codes de sortie : 0 PDF écrit, 1 refusé (aucune ligne retenue, photos pas aussi nombreuses que
les lignes), 2 erreur d&apos;utilisation, 3 le PDF ne peut pas être écrit.
</source>
        <translation>Usage: vizaro cards --roster FILE [roster options] --output FILE.pdf
                    [--code-column N] [--group-by N]
                    [--photos FOLDER [--pair-by-name]]
                    [--sheet cr80|label] [--paper A4|letter]

Writes a PDF to print: one card per selected row of the roster, in the order
of the roster, with the family name and the first name (as text), the class
with --group-by, and a QR code of the person&apos;s code, which the photo session&apos;s
reader reads on the card or on a photo of the card. The roster options are
those of vizaro generate: --separator, --name-column, --first-name-column,
--sort-column, --no-sort, --descending, --rows.
  --output FILE        the PDF to write
  --code-column N      the column of each person&apos;s code; without it, the
                       code is &quot;NAME First name&quot;
  --group-by N         the column of the class, written on the card
  --photos FOLDER      badges: each person&apos;s photo, upright, on their card;
                       the photos are paired one by one with the rows in the
                       natural order of their names (there must be as many as
                       rows)
  --pair-by-name       with --photos: each row takes the photo that bears its
                       family name and first name; a person with no photo gets
                       a silhouette
  --sheet FORMAT       cr80 (default): cards of 85.6 x 54 mm, 10 per A4 page,
                       with cutting marks; label: labels of 63.5 x 38.1 mm, 21
                       per A4 page
  --paper FORMAT       A4 (default) or letter

Exit codes: 0 PDF written, 1 refused (no row selected, not as many photos as
rows), 2 usage error, 3 the PDF cannot be written.
</translation>
    </message>
    <message>
        <source>argument inattendu « %1 ».</source>
        <translation>unexpected argument &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>l&apos;option --roster FICHIER est obligatoire.</source>
        <translation>the option --roster FILE is required.</translation>
    </message>
    <message>
        <source>l&apos;option --output FICHIER.pdf est obligatoire.</source>
        <translation>the option --output FILE.pdf is required.</translation>
    </message>
    <message>
        <source>--sheet attend cr80 ou label, pas « %1 ».</source>
        <translation>--sheet expects cr80 or label, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--paper attend A4 ou letter, pas « %1 ».</source>
        <translation>--paper expects A4 or letter, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--%1 attend un numéro de colonne, pas « %2 ».</source>
        <translation>--%1 expects a column number, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>--pair-by-name ne va qu&apos;avec --photos.</source>
        <translation>--pair-by-name can only be used with --photos.</translation>
    </message>
    <message numerus="yes">
        <source>%1 %2 : le fichier de noms n&apos;a que %n colonne(s).</source>
        <translation>
            <numerusform>%1 %2: the roster file has only %n column.</numerusform>
            <numerusform>%1 %2: the roster file has only %n columns.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : pas de code dans la colonne %2 ; la carte porte « %1 ».
</source>
        <translation>%1: no code in column %2; the card carries &quot;%1&quot;.
</translation>
    </message>
    <message>
        <source>Photo illisible, remplacée par une silhouette : %1
</source>
        <translation>Unreadable photo, replaced by a silhouette: %1
</translation>
    </message>
</context>
<context>
    <name>CliFrame</name>
    <message>
        <source>Utilisation : vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...

Cadre chaque portrait sur son visage, sur place, l&apos;une après l&apos;autre : le visage trouvé sur
la photo est placé au même endroit et à la même taille sur toutes, les yeux sur la ligne du
tiers supérieur, le visage centré, la tête (du sommet du crâne au menton) occupant à peu près
la moitié de la hauteur du cadre. Le cadre a les proportions de celui du gestionnaire
d&apos;images pour les cases du trombinoscope :
  --ratio R              rapport largeur/hauteur de chaque case, écrit « 0,75 » ou « 0.75 »
                         (0,75 par défaut)
  --ignore-first-name    les cases n&apos;affichent pas de prénom (la photo y est plus haute)
  --dry-run              n&apos;écrit rien ; affiche pour chaque photo son cadre en pixels de la
                         photo redressée : PHOTO, x, y, largeur, hauteur, séparés par une
                         tabulation, ou PHOTO puis « - » quand aucun visage n&apos;est trouvé ;
                         une photo laissée telle quelle a pour cadre la photo entière

Une photo trop serrée pour ce cadrage (un gros plan) reçoit le plus grand cadre qui garde les
yeux sur la ligne du tiers et le visage aussi centré que possible ; elle est signalée comme
serrée sur la sortie d&apos;erreur. Une photo que le cadre couvrirait presque entièrement (98 % au
moins dans les deux sens) est laissée telle quelle, de même qu&apos;une photo déjà aux proportions
du cadre dont les yeux sont sur la ligne du tiers et le visage à la taille voulue, à la
précision près avec laquelle un visage est trouvé : cadrer deux fois ne change rien la seconde
fois. Une photo sans visage est laissée telle quelle et nommée sur la sortie d&apos;erreur, de
même qu&apos;une photo où plusieurs visages se valent (plusieurs personnes : rien ne dit laquelle
est le portrait).
La photo cadrée est enregistrée redressée (JPEG de qualité 90 ou PNG selon son contenu), sans
ses métadonnées, écrite à côté de l&apos;ancienne puis la remplaçant d&apos;un seul coup. Un nom qui
commence par « - » se donne après « -- ».

Codes de sortie : 0 toutes les photos sont cadrées (ou l&apos;étaient déjà), 1 une ou plusieurs
n&apos;ont pas de visage, en ont plusieurs ou n&apos;ont pas pu être lues, 2 erreur d&apos;utilisation, 3 une
ou plusieurs n&apos;ont pas pu être réenregistrées (elles sont laissées intactes).
</source>
        <translation>Usage: vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...

Frames each portrait on its face, in place, one after the other: the face found
on the photo is placed at the same spot and at the same size on all of them,
the eyes on the line of the upper third, the face centered, the head (from the
top of the skull to the chin) taking up about half of the frame&apos;s height. The
frame has the proportions of the image manager&apos;s frame for the cells of the
photo board:
  --ratio R              width/height ratio of each cell, written &quot;0.75&quot; or
                         &quot;0,75&quot; (0.75 by default)
  --ignore-first-name    the cells show no first name (the photo is taller in
                         them)
  --dry-run              writes nothing; shows for each photo its frame in
                         pixels of the upright photo: PHOTO, x, y, width,
                         height, separated by a tab, or PHOTO then &quot;-&quot; when no
                         face is found; a photo left as it is has the whole
                         photo as its frame

A photo too tight for this framing (a close-up) gets the largest frame that
keeps the eyes on the line of the third and the face as centered as possible;
it is reported as tight on the error output. A photo that the frame would cover
almost entirely (98% or more both ways) is left as it is, and so is a photo
already in the proportions of the frame whose eyes are on the line of the third
and whose face has the wanted size, within the accuracy with which a face is
found: framing twice changes nothing the second time. A photo without a face is
left as it is and named on the error output, and so is a photo where several
faces are equally likely (several people: nothing tells which one is the
portrait).
The framed photo is saved upright (JPEG at quality 90 or PNG depending on its
content), without its metadata, written next to the old one and then replacing
it in one go. A name that starts with &quot;-&quot; is given after &quot;--&quot;.

Exit codes: 0 all the photos are framed (or already were), 1 one or more have
no face, have several or could not be read, 2 usage error, 3 one or more could
not be saved again (they are left untouched).
</translation>
    </message>
    <message>
        <source>il manque les photos à cadrer.</source>
        <translation>the photos to frame are missing.</translation>
    </message>
    <message>
        <source>Aucun visage trouvé sur la photo %1 : elle est laissée telle quelle.
</source>
        <translation>No face found on the photo %1: it is left as it is.
</translation>
    </message>
    <message>
        <source>Plusieurs visages sur la photo %1 : elle est laissée telle quelle.
</source>
        <translation>Several faces on the photo %1: it is left as it is.
</translation>
    </message>
    <message>
        <source>La photo %1 est serrée : le visage y est trop près des bords pour le cadrage habituel.
</source>
        <translation>The photo %1 is tight: the face is too close to its edges for the usual framing.
</translation>
    </message>
</context>
<context>
    <name>CliGenerate</name>
    <message numerus="yes">
        <source>%1 %2 : le fichier de noms n&apos;a que %n colonne(s)</source>
        <translation>
            <numerusform>%1 %2: the roster file has only %n column</numerusform>
            <numerusform>%1 %2: the roster file has only %n columns</numerusform>
        </translation>
    </message>
    <message>
        <source>le dossier « %1 » n&apos;existe pas</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>« %1 » est un dossier</source>
        <translation>&quot;%1&quot; is a folder</translation>
    </message>
    <message>
        <source>« %1 » ne peut pas être écrit</source>
        <translation>&quot;%1&quot; cannot be written</translation>
    </message>
    <message>
        <source>vizaro generate : la photo « %1 » semble ne pas correspondre à « %2 »
</source>
        <translation>vizaro generate: the photo &quot;%1&quot; does not seem to match &quot;%2&quot;
</translation>
    </message>
    <message numerus="yes">
        <source>vizaro generate : %n copie(s) nommée(s) non écrite(s)
</source>
        <translation>
            <numerusform>vizaro generate: %n named copy not written
</numerusform>
            <numerusform>vizaro generate: %n named copies not written
</numerusform>
        </translation>
    </message>
    <message>
        <source>vizaro generate : la photo « %1 » n&apos;a pas pu être lue ; sa case reste sans photo.
</source>
        <translation>vizaro generate: the photo &quot;%1&quot; could not be read; its cell stays without a photo.
</translation>
    </message>
    <message>
        <source>vizaro generate : %1
</source>
        <translation>vizaro generate: %1
</translation>
    </message>
    <message>
        <source>Classe impossible à faire : %1
</source>
        <translation>Class cannot be made: %1
</translation>
    </message>
    <message numerus="yes">
        <source>Rien n&apos;a été écrit : %n classe(s) ne peuvent pas être faites (--keep-going fait les autres).</source>
        <translation>
            <numerusform>Nothing was written: %n class cannot be made (--keep-going makes the others).</numerusform>
            <numerusform>Nothing was written: %n classes cannot be made (--keep-going makes the others).</numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune classe ne peut être faite.</source>
        <translation>No class can be made.</translation>
    </message>
    <message>
        <source>le fichier de noms « %1 » ne peut pas être lu</source>
        <translation>the roster file &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <source>le fichier de noms « %1 » est introuvable</source>
        <translation>the roster file &quot;%1&quot; cannot be found</translation>
    </message>
    <message>
        <source>Aucune ligne retenue : le fichier de noms « %1 » est vide.</source>
        <translation>No row selected: the roster file &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <source>attend un numéro de colonne (1, 2, 3...) : « %1 »</source>
        <translation>expects a column number (1, 2, 3...): &quot;%1&quot;</translation>
    </message>
    <message>
        <source>attend « ; », « , » ou « tab » : « %1 »</source>
        <translation>expects &quot;;&quot;, &quot;,&quot; or &quot;tab&quot;: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>attend une couleur (#RRVVBB ou un nom comme « white ») : « %1 »</source>
        <translation>expects a color (#RRGGBB or a name such as &quot;white&quot;): &quot;%1&quot;</translation>
    </message>
    <message>
        <source>attend A4, A3 ou letter : « %1 »</source>
        <translation>expects A4, A3 or letter: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>l&apos;option --roster FICHIER est obligatoire</source>
        <translation>the --roster FILE option is required</translation>
    </message>
    <message>
        <source>l&apos;option --photos DOSSIER est obligatoire</source>
        <translation>the --photos FOLDER option is required</translation>
    </message>
    <message>
        <source>l&apos;option --output FICHIER est obligatoire (sauf avec --dry-run ou --check-names)</source>
        <translation>the --output FILE option is required (except with --dry-run or --check-names)</translation>
    </message>
    <message>
        <source>--keep-going ne s&apos;emploie qu&apos;avec --group-by</source>
        <translation>--keep-going can only be used with --group-by</translation>
    </message>
    <message>
        <source>--group-by ne se combine pas encore avec --check-names</source>
        <translation>--group-by cannot be combined with --check-names yet</translation>
    </message>
    <message>
        <source>--paper ne s&apos;emploie qu&apos;avec --print</source>
        <translation>--paper can only be used with --print</translation>
    </message>
    <message>
        <source>--no-sort ne se combine ni avec --sort-column ni avec --descending</source>
        <translation>--no-sort cannot be combined with --sort-column or with --descending</translation>
    </message>
    <message>
        <source>argument inattendu : « %1 »</source>
        <translation>unexpected argument: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--rows : « %1 » n&apos;est ni un numéro de ligne ni un intervalle comme 5-9</source>
        <translation>--rows: &quot;%1&quot; is neither a row number nor a range such as 5-9</translation>
    </message>
    <message>
        <source>--rows : « %1 » sort des lignes du fichier (1 à %2)</source>
        <translation>--rows: &quot;%1&quot; is outside the rows of the file (1 to %2)</translation>
    </message>
    <message>
        <source>Utilisation : vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]
             vizaro generate --roster FICHIER --photos DOSSIER --check-names [options]

Construit le trombinoscope d&apos;une liste de noms et d&apos;un dossier de photos, sans fenêtre.
Les photos JPG, JPEG et PNG du dossier (sans ses sous-dossiers), triées par nom dans l&apos;ordre
naturel (photo9 avant photo10), sont associées une à une aux lignes retenues, prises de haut en
bas après le tri de la liste. Leurs nombres doivent être égaux. Sur un terminal, une barre
indique l&apos;avancement sur la sortie d&apos;erreur.

Fichiers :
  --roster FICHIER         liste de noms CSV ou TXT, une personne par ligne
  --photos DOSSIER         dossier des photos
  --output FICHIER         trombinoscope à écrire ; le format suit l&apos;extension :
                           .pdf, .png, .jpg ou .jpeg, sinon BMP (.bmp)
  --print                  écrit plutôt un PDF pour impression, quelle que soit
                           l&apos;extension : page au format du papier, noms et titres en
                           texte, photos à 300 points par pouce
  --paper FORMAT           papier du PDF pour impression : A4 (par défaut), A3 ou letter

Liste de noms (colonnes et lignes numérotées à partir de 1) :
  --separator SEP          séparateur des champs : &apos;;&apos; (par défaut), &apos;,&apos; ou tab
  --name-column N          colonne des noms de famille (1 par défaut)
  --first-name-column N    colonne des prénoms (2 par défaut)
  --ignore-first-name      n&apos;écrit pas les prénoms sur le trombinoscope
  --sort-column N          trie la liste par cette colonne (1 par défaut) dans l&apos;ordre
                           naturel, comme la fenêtre après le chargement du fichier
  --no-sort                garde l&apos;ordre du fichier
  --descending             trie en ordre décroissant
  --rows LISTE             lignes retenues après le tri, par exemple 2-31 ou 1,3,5-9
                           (toutes par défaut)

Affichage :
  --title T                titre
  --subtitle S             sous-titre
  --ratio R                rapport largeur/hauteur de chaque case, de 0,2 à 5, écrit
                           « 0,75 » ou « 0.75 » (0,75 par défaut, ou si R n&apos;est pas un nombre)
  --portrait               page en portrait (paysage par défaut)
  --background COULEUR     arrière-plan des photos : #RRVVBB ou un nom (white par défaut)

Autres :
  --copies                 copie aussi chaque photo sous le nom NOM.Prénom.ext dans le
                           dossier « Copies » à côté du trombinoscope
  --pair-by-name           associe à chaque ligne la photo dont le nom de fichier est fait
                           de ses nom et prénom, dans un ordre ou l&apos;autre (« DUPONT Jean.jpg »,
                           « jean-dupont_2.png » ; majuscules, accents, espaces, tirets,
                           apostrophes et chiffres ignorés) au lieu de suivre l&apos;ordre des
                           fichiers ; une ligne sans photo reçoit une silhouette, une photo
                           sans ligne est laissée de côté, et les deux sont nommées sur la
                           sortie d&apos;erreur (« Sans photo : », « Photo sans personne : »)
  --group-by N             un trombinoscope par valeur de la colonne N (la classe), dans
                           l&apos;ordre naturel des classes, chacun titré « TITRE – CLASSE » (ou
                           la classe seule sans --title) ; les photos d&apos;une classe sont dans
                           le sous-dossier de --photos qui porte son nom, sinon dans --photos
                           lui-même avec --pair-by-name. Un .pdf contient une page par classe
                           avec un signet chacune (de même avec --print) ; .png, .jpg et .bmp
                           donnent un fichier par
                           classe, « NOM - CLASSE.ext » ; les copies vont dans Copies/CLASSE.
                           Une classe impossible à faire est nommée et rien n&apos;est écrit
  --keep-going             avec --group-by : fait tout de même les autres classes
  --dry-run                n&apos;écrit rien ; affiche chaque association (photo ou « - », nom,
                           prénom, séparés par une tabulation) puis la grille choisie
  --check-names            vérifie les associations : une photo dont le nom de fichier
                           contient un nom (« DUPONT Jean.jpg », pas « IMG_0042.jpg ») où
                           le nom de famille associé n&apos;apparaît pas (sans tenir compte des
                           majuscules, accents, espaces, tirets et apostrophes) est
                           douteuse. Seule (sans --output ni --dry-run), n&apos;écrit rien et
                           affiche chaque association douteuse (photo, nom, prénom, séparés
                           par une tabulation) ; sinon, les signale sur la sortie d&apos;erreur
  -h, --help               affiche cette aide

Codes de sortie :
  0  trombinoscope enregistré (ou --dry-run terminé, ou --check-names seul sans
     association douteuse)
  1  refusé : rapport hors limites, nombre de photos différent du nombre de lignes
     (sans --pair-by-name), aucune ligne retenue, ou trop de photos pour la page
  2  erreur d&apos;utilisation : option inconnue ou incomplète, liste de noms introuvable ou
     illisible, colonne ou ligne inexistante
  3  le trombinoscope ou son dossier ne peut pas être écrit
  4  --check-names seul : au moins une association douteuse
</source>
        <translation>Usage: vizaro generate --roster FILE --photos FOLDER --output FILE [options]
       vizaro generate --roster FILE --photos FOLDER --check-names [options]

Builds the photo board from a roster and a folder of photos, without a window.
The JPG, JPEG and PNG photos of the folder (not of its subfolders), sorted by
name in natural order (photo9 before photo10), are paired one by one with the
selected rows, taken from top to bottom after the roster is sorted. There must
be as many photos as rows. On a terminal, a bar shows the progress on the error
output.

Files:
  --roster FILE            CSV or TXT roster, one person per line
  --photos FOLDER          folder of the photos
  --output FILE            photo board to write; the format follows the
                           extension: .pdf, .png, .jpg or .jpeg, otherwise BMP
                           (.bmp)
  --print                  writes a PDF for printing instead, whatever the
                           extension: page the size of the paper, names and
                           titles as text, photos at 300 dots per inch
  --paper FORMAT           paper of the PDF for printing: A4 (default), A3 or
                           letter

Roster (columns and rows numbered from 1):
  --separator SEP          field separator: &apos;;&apos; (default), &apos;,&apos; or tab
  --name-column N          column of the family names (1 by default)
  --first-name-column N    column of the first names (2 by default)
  --ignore-first-name      does not write the first names on the photo board
  --sort-column N          sorts the roster by this column (1 by default) in
                           natural order, like the window after the file is
                           loaded
  --no-sort                keeps the order of the file
  --descending             sorts in descending order
  --rows LIST              rows kept after sorting, for example 2-31 or 1,3,5-9
                           (all by default)

Display:
  --title T                title
  --subtitle S             subtitle
  --ratio R                width/height ratio of each cell, from 0.2 to 5,
                           written &quot;0.75&quot; or &quot;0,75&quot; (0.75 by default, or if R
                           is not a number)
  --portrait               portrait page (landscape by default)
  --background COLOR       background of the photos: #RRGGBB or a name (white
                           by default)

Other:
  --copies                 also copies each photo as NAME.First name.ext into
                           the &quot;Copies&quot; folder next to the photo board
  --pair-by-name           pairs each row with the photo whose file name is
                           made of its family name and first name, in either
                           order (&quot;DUPONT Jean.jpg&quot;, &quot;jean-dupont_2.png&quot;;
                           capitals, accents, spaces, hyphens, apostrophes and
                           digits ignored) instead of following the order of
                           the files; a row without a photo gets a silhouette,
                           a photo without a row is left out, and both are
                           named on the error output (&quot;No photo:&quot;,
                           &quot;Photo with no person:&quot;)
  --group-by N             one photo board per value of column N (the class),
                           in the natural order of the classes, each titled
                           &quot;TITLE – CLASS&quot; (or the class alone without
                           --title); the photos of a class are in the subfolder
                           of --photos named after it, otherwise in --photos
                           itself with --pair-by-name. A .pdf holds one page
                           per class, each with a bookmark (likewise with
                           --print); .png, .jpg and .bmp give one file per
                           class, &quot;NAME - CLASS.ext&quot;; the copies go to
                           Copies/CLASS. A class that cannot be made is named
                           and nothing is written
  --keep-going             with --group-by: makes the other classes anyway
  --dry-run                writes nothing; shows each pairing (photo or &quot;-&quot;,
                           family name, first name, separated by a tab) then
                           the chosen grid
  --check-names            checks the pairings: a photo whose file name holds a
                           name (&quot;DUPONT Jean.jpg&quot;, not &quot;IMG_0042.jpg&quot;) in
                           which the paired family name does not appear
                           (ignoring capitals, accents, spaces, hyphens and
                           apostrophes) is doubtful. Alone (without --output or
                           --dry-run), writes nothing and shows each doubtful
                           pairing (photo, family name, first name, separated
                           by a tab); otherwise, reports them on the error
                           output
  -h, --help               shows this help

Exit codes:
  0  photo board saved (or --dry-run finished, or --check-names alone with no
     doubtful pairing)
  1  refused: ratio out of range, number of photos different from the number of
     rows (without --pair-by-name), no row selected, or too many photos for the
     page
  2  usage error: unknown or incomplete option, roster missing or unreadable,
     column or row that does not exist
  3  the photo board or its folder cannot be written
  4  --check-names alone: at least one doubtful pairing
</translation>
    </message>
    <message>
        <source>grille : %1 x %2, case %3 x %4
</source>
        <comment>columns x rows, cell width x height</comment>
        <translation>grid: %1 x %2, cell %3 x %4
</translation>
    </message>
    <message>
        <source>classe : %1 (%2)
</source>
        <comment>class name (its photo folder)</comment>
        <translation>class: %1 (%2)
</translation>
    </message>
</context>
<context>
    <name>CliImport</name>
    <message>
        <source>Utilisation : vizaro import --to DOSSIER [--roster FICHIER [options de liste]] [--dry-run]
                     PHOTO_OU_DOSSIER...

Importe dans DOSSIER les photos d&apos;un téléphone ou d&apos;un appareil, dans l&apos;ordre où elles ont été
prises (date de prise de vue EXIF, puis date du fichier, puis nom) : les fichiers JPEG, PNG,
HEIC/HEIF et WebP donnés, et ceux des dossiers donnés (pas de leurs sous-dossiers).
  - une photo JPEG déjà droite est copiée telle quelle ; une photo JPEG qui porte une
    orientation est redressée sans perte quand c&apos;est possible, réenregistrée sinon ;
  - une photo PNG est copiée ;
  - une photo HEIC/HEIF ou WebP devient une photo JPEG (qualité 92), redressée.
Avec --roster, la k-ième photo prise reçoit le nom de la k-ième ligne retenue de la liste,
« NOM Prénom.jpg » : il faut autant de photos que de lignes, sinon rien n&apos;est écrit et les deux
nombres sont donnés. Les options de liste sont celles de vizaro generate : --separator,
--name-column, --first-name-column, --sort-column, --no-sort, --descending, --rows.
Sans --roster, chaque photo garde son nom, avec la nouvelle extension. Rien n&apos;est jamais
remplacé : un nom déjà pris reçoit « (2) », « (3) »... ; chaque fichier est écrit à côté de sa
cible puis renommé. Les photos d&apos;origine ne sont jamais modifiées.
  --to DOSSIER   le dossier où mettre les photos (créé s&apos;il n&apos;existe pas)
  --dry-run      n&apos;écrit rien ; affiche pour chaque photo sa source et sa cible, séparées par
                 une tabulation

Codes de sortie : 0 toutes les photos sont importées, 1 refusé (nombre de photos différent du
nombre de lignes, aucune ligne retenue, une photo illisible ou vide), 2 erreur d&apos;utilisation,
3 une ou plusieurs n&apos;ont pas pu être écrites (elles sont nommées sur la sortie d&apos;erreur).
</source>
        <translation>Usage: vizaro import --to FOLDER [--roster FILE [roster options]] [--dry-run]
                     PHOTO_OR_FOLDER...

Imports into FOLDER the photos of a phone or a camera, in the order they were
taken (EXIF date taken, then file date, then name): the JPEG, PNG, HEIC/HEIF
and WebP files given, and those of the folders given (not of their subfolders).
  - a JPEG photo that is already upright is copied as it is; a JPEG photo that
    carries an orientation is turned upright losslessly when possible, saved
    again otherwise;
  - a PNG photo is copied;
  - a HEIC/HEIF or WebP photo becomes a JPEG photo (quality 92), upright.
With --roster, the k-th photo taken gets the name of the k-th selected row of
the roster, &quot;NAME First name.jpg&quot;: there must be as many photos as rows,
otherwise nothing is written and both numbers are given. The roster options are
those of vizaro generate: --separator, --name-column, --first-name-column,
--sort-column, --no-sort, --descending, --rows. Without --roster, each photo
keeps its name, with the new extension. Nothing is ever replaced: a name
already taken gets &quot;(2)&quot;, &quot;(3)&quot;...; each file is written next to its target,
then renamed. The original photos are never changed.
  --to FOLDER    the folder to put the photos in (created if it does not exist)
  --dry-run      writes nothing; shows for each photo its source and its
                 target, separated by a tab

Exit codes: 0 all the photos are imported, 1 refused (number of photos
different from the number of rows, no row selected, a photo unreadable or
empty), 2 usage error, 3 one or more could not be written (they are named on
the error output).
</translation>
    </message>
    <message>
        <source>l&apos;option --to DOSSIER est obligatoire.</source>
        <translation>the --to FOLDER option is required.</translation>
    </message>
    <message>
        <source>il manque les photos à importer.</source>
        <translation>the photos to import are missing.</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>option inconnue : « %1 »</source>
        <translation>unknown option: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>l&apos;option %1 attend une valeur</source>
        <translation>the option %1 expects a value</translation>
    </message>
    <message>
        <source>l&apos;option --%1 ne prend pas de valeur</source>
        <translation>the option --%1 takes no value</translation>
    </message>
    <message>
        <source>l&apos;option %1 ne prend pas de valeur</source>
        <translation>the option %1 takes no value</translation>
    </message>
    <message>
        <source>arguments incorrects</source>
        <translation>incorrect arguments</translation>
    </message>
    <message>
        <source>%1 : %2
Essayez « %1 --help ».
</source>
        <translation>%1: %2
Try &quot;%1 --help&quot;.
</translation>
    </message>
</context>
<context>
    <name>CliRosterFromPhotos</name>
    <message>
        <source>Utilisation : vizaro roster-from-photos DOSSIER SORTIE.csv

Écrit dans SORTIE.csv une ligne « NOM;Prénom » par photo JPG (.jpg ou .jpeg) du DOSSIER,
dans l&apos;ordre naturel des noms de fichiers, qui est celui dans lequel le trombinoscope prend
les photos. Les noms de fichiers doivent être au format « NOM Prénom.jpg » : le texte après
le dernier espace devient le prénom, le reste le nom de famille (en majuscules). Un nom qui
ne peut pas être découpé donne une ligne « ; » (deux champs vides), pour que lignes et
photos restent associées une à une. Les images PNG et les sous-dossiers ne sont pas pris.
Un fichier SORTIE.csv existant est remplacé ; il est écrit en UTF-8, lignes terminées par
CR LF. Un nom qui commence par « - » se donne après « -- » :
  vizaro roster-from-photos -- -photos/ sortie.csv

Codes de sortie : 0 fichier créé, 1 aucune image JPG trouvée, 2 erreur d&apos;utilisation,
3 fichier impossible à écrire.
</source>
        <translation>Usage: vizaro roster-from-photos FOLDER OUTPUT.csv

Writes into OUTPUT.csv one line &quot;NAME;First name&quot; per JPG photo (.jpg or .jpeg)
of FOLDER, in the natural order of the file names, which is the order in which
the photo board takes the photos. The file names must be in the form
&quot;NAME First name.jpg&quot;: the text after the last space becomes the first name,
the rest the family name (in capitals). A name that cannot be split gives a
line &quot;;&quot; (two empty fields), so that rows and photos stay paired one by one.
PNG images and subfolders are not taken. An existing OUTPUT.csv file is
replaced; it is written in UTF-8, with lines ending in CR LF. A name that
starts with &quot;-&quot; is given after &quot;--&quot;:
  vizaro roster-from-photos -- -photos/ output.csv

Exit codes: 0 file created, 1 no JPG image found, 2 usage error, 3 file cannot
be written.
</translation>
    </message>
    <message>
        <source>il faut un dossier de photos et un fichier de sortie.</source>
        <translation>a photo folder and an output file are needed.</translation>
    </message>
    <message>
        <source>le dossier « %1 » n&apos;existe pas.</source>
        <translation>the folder &quot;%1&quot; does not exist.</translation>
    </message>
</context>
<context>
    <name>CliRotate</name>
    <message>
        <source>Utilisation : vizaro rotate --right|--left FICHIER...

Fait pivoter chaque photo d&apos;un quart de tour, sur place, l&apos;une après l&apos;autre :
  --right   pivoter de 90° sur la droite (sens des aiguilles d&apos;une montre)
  --left    pivoter de 90° sur la gauche

Le format se reconnaît au contenu du fichier (PNG ou JPEG), quelle que soit son extension.
Une photo JPEG dont la largeur et la hauteur tombent juste sur ses blocs (multiples de 8 ou
de 16 pixels selon son échantillonnage) pivote sans aucune perte ; toute autre photo est
décodée puis réenregistrée dans son format (JPEG de qualité 90, PNG RVB 8 bits), sans ses
métadonnées (l&apos;orientation EXIF n&apos;est ni lue ni appliquée). La nouvelle photo est écrite à
côté de l&apos;ancienne puis la remplace d&apos;un seul coup : interrompue, la commande ne laisse
jamais de photo à moitié écrite. Une photo en lecture seule devient modifiable par son
propriétaire. Un nom qui commence par « - » se donne après « -- » :
  vizaro rotate --left -- -photo.jpg

Codes de sortie : 0 toutes les photos ont pivoté, 1 une ou plusieurs n&apos;ont pas pu pivoter
(leurs noms sont écrits sur la sortie d&apos;erreur, ces fichiers sont laissés intacts),
2 erreur d&apos;utilisation.
</source>
        <translation>Usage: vizaro rotate --right|--left FILE...

Rotates each photo a quarter turn, in place, one after the other:
  --right   rotate 90° to the right (clockwise)
  --left    rotate 90° to the left

The format is recognized from the content of the file (PNG or JPEG), whatever
its extension. A JPEG photo whose width and height fall exactly on its blocks
(multiples of 8 or 16 pixels depending on its sampling) rotates with no loss at
all; any other photo is decoded, then saved again in its format (JPEG at
quality 90, 8-bit RGB PNG), without its metadata (the EXIF orientation is
neither read nor applied). The new photo is written next to the old one and
then replaces it in one go: if interrupted, the command never leaves a
half-written photo. A read-only photo becomes writable by its owner. A name
that starts with &quot;-&quot; is given after &quot;--&quot;:
  vizaro rotate --left -- -photo.jpg

Exit codes: 0 all the photos were rotated, 1 one or more could not be rotated
(their names are written on the error output, those files are left untouched),
2 usage error.
</translation>
    </message>
    <message>
        <source>il faut une direction : --right ou --left.</source>
        <translation>a direction is needed: --right or --left.</translation>
    </message>
    <message>
        <source>il manque les photos à faire pivoter.</source>
        <translation>the photos to rotate are missing.</translation>
    </message>
</context>
<context>
    <name>CliSession</name>
    <message>
        <source>Code inconnu « %1 » : rien ne change.</source>
        <translation>Unknown code &quot;%1&quot;: nothing changes.</translation>
    </message>
    <message>
        <source>Fichier ignoré : %1</source>
        <translation>File ignored: %1</translation>
    </message>
    <message>
        <source>Aucun élève devant l&apos;appareil : « %1 » n&apos;est pas classée.</source>
        <translation>No pupil in front of the camera: &quot;%1&quot; is not filed.</translation>
    </message>
    <message>
        <source>Carte au code inconnu « %1 » (« %2 ») : rien ne change.</source>
        <translation>Card with an unknown code &quot;%1&quot; (&quot;%2&quot;): nothing changes.</translation>
    </message>
    <message>
        <source>l&apos;option --roster FICHIER est obligatoire.</source>
        <translation>the option --roster FILE is required.</translation>
    </message>
    <message>
        <source>les options --watch DOSSIER et --to DOSSIER sont obligatoires.</source>
        <translation>the options --watch FOLDER and --to FOLDER are required.</translation>
    </message>
    <message>
        <source>le dossier « %1 » n&apos;existe pas.</source>
        <translation>the folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>--code-column attend un numéro de colonne, pas « %1 ».</source>
        <translation>--code-column expects a column number, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Le journal de la séance « %1 » ne peut pas être écrit : %2.</source>
        <translation>The session journal &quot;%1&quot; cannot be written: %2.</translation>
    </message>
    <message>
        <source>Utilisation : vizaro session --roster FICHIER [options de liste] --watch DOSSIER --to DOSSIER
                      [--code-column N] [--advance] [--frame [--ratio R] [--ignore-first-name]]

Une séance photo : chaque photo qui arrive dans le dossier surveillé (--watch), écrite par un
appareil, un programme de prise de vue connecté, une carte Wi-Fi ou un téléphone, est classée
dans --to sous le nom de l&apos;élève devant l&apos;appareil, « NOM Prénom.jpg » (JPEG, PNG, HEIC/HEIF,
WebP ; droite, en JPEG ou PNG). Une photo n&apos;est prise qu&apos;une fois, et seulement entière ; les
noms temporaires (.part, .tmp, ~, fichiers cachés) attendent d&apos;être renommés ; un fichier brut
(.CR2, .NEF, .ARW, .DNG...) suit la photo du même nom ; les autres fichiers sont ignorés. Les
photos déjà présentes au début ne sont pas prises. Les originaux ne sont jamais modifiés.
L&apos;élève devant l&apos;appareil est d&apos;abord la première ligne retenue ; chaque ligne lue sur l&apos;entrée
standard le change :
  CODE          l&apos;élève dont c&apos;est le code (ce que tape un lecteur de cartes)
  suivant       l&apos;élève suivant ; precedent : le précédent
  absent        l&apos;élève est absent ; le suivant vient
  fin           termine la séance (comme la fin de l&apos;entrée standard)
Une photo qui montre le code QR d&apos;une carte (vizaro cards) rend son élève courant et est
rangée dans --to/Cartes. Une nouvelle photo d&apos;un élève déjà photographié devient sa photo ;
la précédente est gardée dans --to/Autres prises. La séance est notée dans un journal dans
--to : relancée avec les mêmes arguments après un arrêt, elle reprend où elle en était.
Les options de liste sont celles de vizaro generate.
  --code-column N   la colonne du code de chaque élève ; sans elle, le code est
                    « NOM Prénom »
  --advance         passe à l&apos;élève suivant après chaque photo
  --frame           cadre chaque photo classée sur le visage, comme vizaro frame, aux
                    proportions des cases (--ratio R, 0,75 par défaut ; --ignore-first-name)

Sortie, une ligne par événement, les champs séparés par une tabulation :
  PERSONNE NOM Prénom          l&apos;élève devant l&apos;appareil
  PHOTO source cible           une photo classée
  CARTE source NOM Prénom      une carte reconnue
  SANS PHOTO NOM Prénom        à la fin, chaque élève sans photo

Codes de sortie : 0 séance terminée, 2 erreur d&apos;utilisation, 3 le dossier --to ou le journal
ne peut pas être écrit.
</source>
        <translation>Usage: vizaro session --roster FILE [roster options] --watch FOLDER --to FOLDER
                      [--code-column N] [--advance]
                      [--frame [--ratio R] [--ignore-first-name]]

A picture day: each photo that arrives in the watched folder (--watch), written
by a camera, a tethering program, a Wi-Fi card or a phone, is filed in --to
under the name of the pupil in front of the camera, &quot;NAME First name.jpg&quot;
(JPEG, PNG, HEIC/HEIF, WebP; upright, as JPEG or PNG). A photo is taken once,
and only when whole; temporary names (.part, .tmp, ~, hidden files) wait to be
renamed; a raw file (.CR2, .NEF, .ARW, .DNG...) follows the photo of the same
name; other files are ignored. The photos already there at the start are not
taken. The originals are never changed.
The pupil in front of the camera is first the first selected row; each line
read on standard input changes it:
  CODE          the pupil whose code it is (what a card reader types)
  suivant       the next pupil; precedent: the previous one
  absent        the pupil is absent; the next one comes
  fin           ends the session (as the end of standard input does)
A photo that shows the QR code of a card (vizaro cards) makes its pupil current
and is stored in --to/Cartes. A new photo of a pupil already photographed
becomes their photo; the earlier one is kept in --to/Autres prises. The session
is noted in a journal in --to: started again with the same arguments after a
stop, it goes on where it was. The roster options are those of vizaro generate.
  --code-column N   the column of each pupil&apos;s code; without it, the code is
                    &quot;NAME First name&quot;
  --advance         moves to the next pupil after each photo
  --frame           frames each filed photo on the face, as vizaro frame does,
                    to the proportions of the cells (--ratio R, 0.75 by
                    default; --ignore-first-name)

Output, one line per event, the fields separated by a tab:
  PERSONNE NAME First name     the pupil in front of the camera
  PHOTO source target          a photo filed
  CARTE source NAME First name a card recognized
  SANS PHOTO NAME First name   at the end, each pupil without a photo

Exit codes: 0 session ended, 2 usage error, 3 the --to folder or the journal
cannot be written.
</translation>
    </message>
    <message>
        <source>--ratio et --ignore-first-name ne vont qu&apos;avec --frame.</source>
        <translation>--ratio and --ignore-first-name can only be used with --frame.</translation>
    </message>
</context>
<context>
    <name>CodecFile</name>
    <message>
        <source>« %1 »</source>
        <extracomment>A file&apos;s name quoted in a message.</extracomment>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 n&apos;est pas un fichier.</source>
        <translation>%1 is not a file.</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1.</source>
        <translation>Cannot open the file %1.</translation>
    </message>
    <message>
        <source>Le fichier %1 est trop volumineux.</source>
        <translation>The file %1 is too large.</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1.</source>
        <translation>Cannot read the file %1.</translation>
    </message>
    <message>
        <source>Le fichier %1 est vide.</source>
        <translation>The file %1 is empty.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>L&apos;image %1 est trop grande (%2 × %3 pixels).</source>
        <translation>The image %1 is too large (%2 × %3 pixels).</translation>
    </message>
    <message>
        <source>L&apos;image %1 %2 est illisible (%3).</source>
        <extracomment>%1 is the image format (JPEG, PNG, HEIF, WebP), %3 the reason.</extracomment>
        <translation>The %1 image %2 is unreadable (%3).</translation>
    </message>
    <message>
        <source>Mémoire insuffisante pour décoder l&apos;image %1.</source>
        <translation>Not enough memory to decode the image %1.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>il manque la commande</source>
        <translation>the command is missing</translation>
    </message>
    <message>
        <source>commande inconnue « %1 »</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Utilisation : vizaro [COMMANDE [OPTIONS]]

Sans argument, Vizaro ouvre sa fenêtre principale ; avec un fichier CSV ou TXT pour seul
argument (vizaro classe.csv), il l&apos;ouvre avec cette liste de noms chargée. Avec une commande,
il travaille sans fenêtre (et sans écran) :

  vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]
      construit le trombinoscope (PDF, PNG, JPG ou BMP) d&apos;une liste de noms et d&apos;un dossier
      de photos ; --dry-run affiche les associations photo/nom sans rien écrire,
      --check-names celles dont le nom de la photo n&apos;est pas celui de la personne.
      Détails : vizaro generate --help

  vizaro roster-from-photos DOSSIER SORTIE.csv
      écrit une liste de noms à partir des photos « NOM Prénom.jpg » d&apos;un dossier.

  vizaro rotate --right|--left FICHIER...
      fait pivoter des photos JPEG ou PNG d&apos;un quart de tour, sur place (sans perte quand
      la photo JPEG le permet). Détails : vizaro rotate --help

  vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...
      cadre chaque portrait sur son visage, sur place, aux proportions des cases du
      trombinoscope ; --dry-run affiche les cadres sans rien écrire.
      Détails : vizaro frame --help

  vizaro import --to DOSSIER [--dry-run] PHOTO_OU_DOSSIER...
      importe les photos d&apos;un téléphone (JPEG, PNG, HEIC, WebP) dans un dossier, droites et
      en JPEG, dans l&apos;ordre de prise de vue. Détails : vizaro import --help

  vizaro cards --roster FICHIER --output FICHIER.pdf [--code-column N] [--photos DOSSIER]
      écrit les cartes (ou badges, avec les photos) à imprimer : le nom, le prénom et un code
      QR par personne. Détails : vizaro cards --help

  vizaro session --roster FICHIER --watch DOSSIER --to DOSSIER [--code-column N]
      une séance photo : chaque photo qui arrive dans --watch est classée dans --to sous le
      nom de l&apos;élève devant l&apos;appareil. Détails : vizaro session --help

  vizaro --help
      affiche cette aide ; vizaro --version affiche la version.

Codes de sortie : 0 terminé, 1 refusé, 2 erreur d&apos;utilisation, 3 écriture impossible,
4 associations douteuses (vizaro generate --check-names).
</source>
        <translation>Usage: vizaro [COMMAND [OPTIONS]]

Without arguments, Vizaro opens its main window; with a CSV or TXT file as its
only argument (vizaro class.csv), it opens with that roster loaded. With a
command, it works without a window (and without a screen):

  vizaro generate --roster FILE --photos FOLDER --output FILE [options]
      builds the photo board (PDF, PNG, JPG or BMP) from a roster and a folder
      of photos; --dry-run shows the photo/name pairings without writing
      anything, --check-names those where the photo&apos;s name is not the
      person&apos;s.
      Details: vizaro generate --help

  vizaro roster-from-photos FOLDER OUTPUT.csv
      writes a roster from the &quot;NAME First name.jpg&quot; photos of a folder.

  vizaro rotate --right|--left FILE...
      rotates JPEG or PNG photos a quarter turn, in place (lossless when the
      JPEG photo allows it). Details: vizaro rotate --help

  vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...
      frames each portrait on its face, in place, to the proportions of the
      cells of the photo board; --dry-run shows the frames without writing
      anything.
      Details: vizaro frame --help

  vizaro import --to FOLDER [--dry-run] PHOTO_OR_FOLDER...
      imports the photos of a phone (JPEG, PNG, HEIC, WebP) into a folder,
      upright and as JPEG, in the order they were taken.
      Details: vizaro import --help

  vizaro cards --roster FILE --output FILE.pdf [--code-column N]
               [--photos FOLDER]
      writes the cards (or badges, with the photos) to print: the family name,
      the first name and a QR code for each person.
      Details: vizaro cards --help

  vizaro session --roster FILE --watch FOLDER --to FOLDER [--code-column N]
      a picture day: each photo that arrives in --watch is filed in --to under
      the name of the pupil in front of the camera.
      Details: vizaro session --help

  vizaro --help
      shows this help; vizaro --version shows the version.

Exit codes: 0 done, 1 refused, 2 usage error, 3 cannot write, 4 doubtful
pairings (vizaro generate --check-names).
</translation>
    </message>
</context>
<context>
    <name>CropPicture</name>
    <message>
        <source>L&apos;image « %1 » est trop petite pour être recadrée (%2 × %3 pixels).</source>
        <translation>The image &quot;%1&quot; is too small to be cropped (%2 × %3 pixels).</translation>
    </message>
</context>
<context>
    <name>EditMessages</name>
    <message>
        <source>« %1 »</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>La photo %1 est au format HEIC ou WebP : importez-la d&apos;abord en JPEG (vizaro import) pour la modifier.</source>
        <translation>The photo %1 is in HEIC or WebP format: import it as JPEG first (vizaro import) to edit it.</translation>
    </message>
</context>
<context>
    <name>ImageCodecs</name>
    <message>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture BMP : %1</source>
        <translation>BMP write error: %1</translation>
    </message>
</context>
<context>
    <name>ImageWorker</name>
    <message>
        <source>1 photo importée.</source>
        <translation>1 photo imported.</translation>
    </message>
    <message>
        <source>%1 photos importées.</source>
        <translation>%1 photos imported.</translation>
    </message>
    <message numerus="yes">
        <source>Importation arrêtée : %n photo(s) non traitée(s).</source>
        <translation>
            <numerusform>Import stopped: %n photo not processed.</numerusform>
            <numerusform>Import stopped: %n photos not processed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>fr</source>
        <comment>language code of the interface&apos;s catalogue</comment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>Jpeg2Pdf</name>
    <message>
        <source>Erreur de lecture du flux JPEG</source>
        <translation>Error reading the JPEG data</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du PDF : %1</source>
        <translation>Error writing the PDF: %1</translation>
    </message>
    <message>
        <source>Les données ne sont pas une image JPEG en couleurs que le PDF puisse contenir.</source>
        <translation>The data is not a color JPEG image that the PDF can hold.</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>Le PDF n&apos;a aucune page.</source>
        <translation>The PDF has no pages.</translation>
    </message>
</context>
<context>
    <name>JpegCodec</name>
    <message>
        <source>Erreur de compression JPEG (%1).</source>
        <translation>JPEG compression error (%1).</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
    <message>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
</context>
<context>
    <name>OutputGuard</name>
    <message>
        <source><byte value="xd"/>Le fichier de destination est l&apos;une des photos du trombinoscope.<byte value="xd"/><byte value="xd"/>Choisissez un autre nom de fichier.</source>
        <translation><byte value="xd"/>The destination file is one of the photos of the photo board.<byte value="xd"/><byte value="xd"/>Choose another file name.</translation>
    </message>
</context>
<context>
    <name>PhoneCodecs</name>
    <message>
        <source>image vide</source>
        <translation>empty image</translation>
    </message>
    <message>
        <source>taille différente de celle annoncée</source>
        <translation>size different from the declared size</translation>
    </message>
    <message>
        <source>en-tête illisible</source>
        <translation>unreadable header</translation>
    </message>
    <message>
        <source>données endommagées</source>
        <translation>damaged data</translation>
    </message>
    <message>
        <source>format inconnu</source>
        <translation>unknown format</translation>
    </message>
</context>
<context>
    <name>PhotoEdit</name>
    <message>
        <source>écriture impossible dans le dossier</source>
        <translation>cannot write to the folder</translation>
    </message>
    <message>
        <source>Le recadrage de %1 sort de l&apos;image.</source>
        <translation>The crop of %1 goes beyond the image.</translation>
    </message>
    <message>
        <source>Le recadrage de %1 est vide.</source>
        <translation>The crop of %1 is empty.</translation>
    </message>
</context>
<context>
    <name>PhotoFolderRules</name>
    <message>
        <source>Le recadrage de %1 est vide.</source>
        <translation>The crop of %1 is empty.</translation>
    </message>
    <message>
        <source>Impossible de renommer l&apos;image : un fichier nommé « %1 » existe déjà dans ce dossier.</source>
        <translation>Cannot rename the image: a file named &quot;%1&quot; already exists in this folder.</translation>
    </message>
    <message>
        <source>Impossible de renommer l&apos;image : le nom « %1 » n&apos;est pas un nom de fichier valide.</source>
        <translation>Cannot rename the image: &quot;%1&quot; is not a valid file name.</translation>
    </message>
    <message>
        <source>Impossible de renommer l&apos;image « %1 » : %2</source>
        <translation>Cannot rename the image &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>PhotoImport</name>
    <message>
        <source>La photo %1 n&apos;a pas pu être importée : %2</source>
        <translation>The photo %1 could not be imported: %2</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est ni une photo ni un dossier.</source>
        <translation>&quot;%1&quot; is neither a photo nor a folder.</translation>
    </message>
    <message>
        <source>Le dossier %1 n&apos;a pas pu être créé : %2.</source>
        <translation>The folder %1 could not be created: %2.</translation>
    </message>
</context>
<context>
    <name>PhotoRotation</name>
    <message>
        <source>La photo %1 n&apos;a pas été pivotée.</source>
        <translation>The photo %1 was not rotated.</translation>
    </message>
    <message numerus="yes">
        <source>%n photo tournée sur %1.</source>
        <translation>
            <numerusform>%n of %1 photos turned.</numerusform>
            <numerusform>%n of %1 photos turned.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 photos tournées sur %2.</source>
        <translation>%1 of %2 photos turned.</translation>
    </message>
    <message>
        <source>Rotation arrêtée : %1</source>
        <translation>Rotation stopped: %1</translation>
    </message>
    <message>
        <source>1 photo n&apos;a pas pu être tournée :</source>
        <translation>1 photo could not be turned:</translation>
    </message>
    <message>
        <source>%1 photos n&apos;ont pas pu être tournées :</source>
        <translation>%1 photos could not be turned:</translation>
    </message>
</context>
<context>
    <name>PngCodec</name>
    <message>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
    <message>
        <source>Mémoire insuffisante pour l&apos;encodage PNG.</source>
        <translation>Not enough memory to encode the PNG.</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
    <message>
        <source>Erreur de compression PNG (%1).</source>
        <translation>PNG compression error (%1).</translation>
    </message>
</context>
<context>
    <name>PortraitFraming</name>
    <message>
        <source>Aucune photo n&apos;a été cadrée.</source>
        <translation>No photo was framed.</translation>
    </message>
    <message>
        <source>1 photo cadrée.</source>
        <translation>1 photo framed.</translation>
    </message>
    <message>
        <source>%1 photos cadrées.</source>
        <translation>%1 photos framed.</translation>
    </message>
    <message>
        <source>1 photo déjà cadrée, laissée telle quelle.</source>
        <translation>1 photo already framed, left as it is.</translation>
    </message>
    <message>
        <source>%1 photos déjà cadrées, laissées telles quelles.</source>
        <translation>%1 photos already framed, left as they are.</translation>
    </message>
    <message>
        <source>Serrée (visage trop près des bords) : %1</source>
        <translation>Tight (face too close to the edges): %1</translation>
    </message>
    <message>
        <source>Serrées (visages trop près des bords) : %1</source>
        <translation>Tight (faces too close to the edges): %1</translation>
    </message>
    <message>
        <source>Aucun visage trouvé, photo laissée telle quelle : %1</source>
        <translation>No face found, photo left as it is: %1</translation>
    </message>
    <message>
        <source>Aucun visage trouvé, photos laissées telles quelles : %1</source>
        <translation>No face found, photos left as they are: %1</translation>
    </message>
    <message>
        <source>Plusieurs visages, photo laissée telle quelle : %1</source>
        <translation>Several faces, photo left as it is: %1</translation>
    </message>
    <message>
        <source>Plusieurs visages, photos laissées telles quelles : %1</source>
        <translation>Several faces, photos left as they are: %1</translation>
    </message>
    <message>
        <source>Cadrage arrêté : 1 photo n&apos;a pas été traitée.</source>
        <translation>Framing stopped: 1 photo was not processed.</translation>
    </message>
    <message>
        <source>Cadrage arrêté : %1 photos n&apos;ont pas été traitées.</source>
        <translation>Framing stopped: %1 photos were not processed.</translation>
    </message>
</context>
<context>
    <name>PreviewRefresh</name>
    <message>
        <source>1 photo semble ne pas correspondre aux noms</source>
        <translation>1 photo does not seem to match the names</translation>
    </message>
    <message>
        <source>%1 photos semblent ne pas correspondre aux noms</source>
        <translation>%1 photos do not seem to match the names</translation>
    </message>
    <message>
        <source>Photo illisible : %1</source>
        <translation>Unreadable photo: %1</translation>
    </message>
    <message>
        <source>Photos illisibles : %1</source>
        <translation>Unreadable photos: %1</translation>
    </message>
    <message>
        <source>1 personne sans photo</source>
        <translation>1 person with no photo</translation>
    </message>
    <message>
        <source>%1 personnes sans photo</source>
        <translation>%1 people with no photo</translation>
    </message>
    <message>
        <source>1 photo sans personne</source>
        <translation>1 photo with no person</translation>
    </message>
    <message>
        <source>%1 photos sans personne</source>
        <translation>%1 photos with no person</translation>
    </message>
    <message>
        <source>Sans photo</source>
        <translation>No photo</translation>
    </message>
    <message>
        <source>
Le nom de la photo ne correspond pas au nom de famille</source>
        <translation>
The photo&apos;s name does not match the family name</translation>
    </message>
    <message>
        <source>Aucune ligne n&apos;est sélectionnée : sélectionnez dans la liste les personnes à inclure dans le trombinoscope.</source>
        <translation>No row is selected: in the list, select the people to include in the photo board.</translation>
    </message>
</context>
<context>
    <name>PrintPdf</name>
    <message>
        <source>le PDF n&apos;a pas pu être commencé</source>
        <translation>the PDF could not be started</translation>
    </message>
    <message>
        <source>le PDF n&apos;a pas pu être terminé</source>
        <translation>the PDF could not be finished</translation>
    </message>
    <message>
        <source>la structure du PDF n&apos;est pas celle attendue</source>
        <translation>the PDF&apos;s structure is not the expected one</translation>
    </message>
</context>
<context>
    <name>QtPrompts</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Oui</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Non</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>ReplacePhoto</name>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>RosterCreation</name>
    <message>
        <source>Le chemin d&apos;accès ne désigne pas un fichier.</source>
        <translation>The path does not point to a file.</translation>
    </message>
    <message>
        <source>Accès refusé.</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <source>Le chemin d&apos;accès spécifié est introuvable.</source>
        <translation>The specified path cannot be found.</translation>
    </message>
    <message>
        <source>Le chemin d&apos;accès désigne un dossier.</source>
        <translation>The path points to a folder.</translation>
    </message>
    <message>
        <source>Le support est protégé en écriture.</source>
        <translation>The disk is write-protected.</translation>
    </message>
    <message>
        <source>Espace insuffisant sur le disque.</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <source>Quota de disque dépassé.</source>
        <translation>Disk quota exceeded.</translation>
    </message>
    <message>
        <source>Le nom de fichier est trop long.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <source>Le fichier est utilisé par un autre processus.</source>
        <translation>The file is being used by another process.</translation>
    </message>
    <message>
        <source>Trop de fichiers ouverts.</source>
        <translation>Too many open files.</translation>
    </message>
    <message>
        <source>Trop de liens symboliques dans le chemin d&apos;accès.</source>
        <translation>Too many symbolic links in the path.</translation>
    </message>
    <message>
        <source>Aucune image JPG n&apos;a été trouvée.</source>
        <translation>No JPG image was found.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Le fichier a été créé.</source>
        <translation><byte value="xd"/>The file has been created.</translation>
    </message>
    <message>
        <source>Une erreur est survenue durant la création du fichier.<byte value="xd"/><byte value="xd"/></source>
        <translation>An error occurred while creating the file.<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <source>Impossible de créer le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture dans le flux</source>
        <translation>Error while writing the file</translation>
    </message>
</context>
<context>
    <name>RosterFile</name>
    <message>
        <source>ce n&apos;est pas un fichier</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>lecture impossible</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source><byte value="xd"/>Erreur durant l&apos;ouverture du fichier !</source>
        <translation><byte value="xd"/>Error while opening the file!</translation>
    </message>
</context>
<context>
    <name>RosterModel</name>
    <message>
        <source>Champ %1</source>
        <translation>Field %1</translation>
    </message>
</context>
<context>
    <name>SchoolGeneration</name>
    <message>
        <source>%1 : %2</source>
        <extracomment>A class, then what concerns it: why it cannot be made, or one of its photos.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>le dossier des photos n&apos;a pas de sous-dossier « %1 » ; pour prendre les photos du dossier lui-même, associez-les par nom.</source>
        <translation>the photo folder has no subfolder &quot;%1&quot;; to take the photos from the folder itself, pair them by name.</translation>
    </message>
    <message>
        <source>Sans photo : %1</source>
        <translation>No photo: %1</translation>
    </message>
    <message>
        <source>%1 : sans photo : %2</source>
        <translation>%1: no photo: %2</translation>
    </message>
    <message>
        <source>Photo sans personne : %1</source>
        <translation>Photo with no person: %1</translation>
    </message>
    <message>
        <source>%1 : photo sans personne : %2</source>
        <translation>%1: photo with no person: %2</translation>
    </message>
</context>
<context>
    <name>SessionFiling</name>
    <message>
        <source>La photo « %1 » n&apos;a pas pu être mise de côté : %2.</source>
        <translation>The photo &quot;%1&quot; could not be set aside: %2.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;a pas pu être copié : %2.</source>
        <translation>&quot;%1&quot; could not be copied: %2.</translation>
    </message>
</context>
<context>
    <name>SessionState</name>
    <message>
        <source>Ligne %1 du journal de la séance illisible : « %2 ».</source>
        <translation>Line %1 of the session journal cannot be read: &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>file or folder not found</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>le fichier existe déjà</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>quota d&apos;espace disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>le disque est en lecture seule</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>erreur de lecture ou d&apos;écriture sur le disque</source>
        <translation>disk read or write error</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>mémoire insuffisante</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>les deux emplacements sont sur des disques différents</source>
        <translation>the two locations are on different disks</translation>
    </message>
    <message>
        <source>le fichier est occupé</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>too many symbolic links</translation>
    </message>
</context>
<context>
    <name>ThumbnailCache</name>
    <message>
        <source>Mémoire insuffisante pour réduire l&apos;image « %1 ».</source>
        <translation>Not enough memory to shrink the image &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <source>L&apos;image %1 n&apos;existe plus.</source>
        <translation>The image %1 no longer exists.</translation>
    </message>
    <message>
        <source>L&apos;image %1 n&apos;a pas pu être mise à la corbeille.</source>
        <translation>The image %1 could not be moved to the trash.</translation>
    </message>
</context>
<context>
    <name>TurnedJpegWriter</name>
    <message>
        <source>Aucune image opaque à enregistrer.</source>
        <translation>No opaque image to save.</translation>
    </message>
    <message>
        <source>Mémoire insuffisante pour l&apos;encodage JPEG.</source>
        <translation>Not enough memory to encode the JPEG.</translation>
    </message>
</context>
<context>
    <name>WorkingFolder</name>
    <message>
        <source>Le fichier %1 existe déjà ; il n&apos;a pas été remplacé.</source>
        <translation>The file %1 already exists; it was not replaced.</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>WriteBeside</name>
    <message>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
</context>
<context>
    <name>vizaro::CropViewer</name>
    <message>
        <source>Lecture en cours...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Image invalide</source>
        <translation>Invalid image</translation>
    </message>
    <message>
        <source>Aucune image à recadrer</source>
        <translation>No image to crop</translation>
    </message>
</context>
<context>
    <name>vizaro::ImageManagerWindow</name>
    <message>
        <source> (dossier illisible : %1)</source>
        <translation> (unreadable folder: %1)</translation>
    </message>
    <message>
        <source>Gestionnaire d&apos;images</source>
        <translation>Image manager</translation>
    </message>
    <message>
        <source>1. Sélectionnez une image à recadrer<byte value="xd"/>2. Zoomez avec la molette dans l&apos;aperçu ci-dessous<byte value="xd"/>3. Ajustez la position de l&apos;image avec la souris<byte value="xd"/>4. Double-cliquez pour valider le recadrage</source>
        <translation>1. Select an image to crop<byte value="xd"/>2. Zoom with the mouse wheel in the preview below<byte value="xd"/>3. Move the image into place with the mouse<byte value="xd"/>4. Double-click to confirm the crop</translation>
    </message>
    <message>
        <source>Utilisez les flèches ci-dessus<byte value="xd"/>pour faire pivoter la ou les images sélectionnées.</source>
        <translation>Use the arrows above<byte value="xd"/>to rotate the selected images.</translation>
    </message>
    <message>
        <source>Choisissez un dossier et sélectionnez une ou plusieurs images</source>
        <translation>Choose a folder and select one or more images</translation>
    </message>
    <message>
        <source>Vous pouvez renommer l&apos;image (F2), la supprimer (DEL), la recadrer ou la faire pivoter</source>
        <translation>You can rename the image (F2), delete it (DEL), crop it or rotate it</translation>
    </message>
    <message>
        <source>Vous pouvez supprimer les images (DEL) ou les faire pivoter</source>
        <translation>You can delete the images (DEL) or rotate them</translation>
    </message>
    <message>
        <source>Nombre d&apos;images JPG / PNG : %1</source>
        <translation>Number of JPG / PNG images: %1</translation>
    </message>
    <message>
        <source>%1 images sélectionnées</source>
        <translation>%1 images selected</translation>
    </message>
    <message>
        <source>Rotation en cours...</source>
        <translation>Rotating...</translation>
    </message>
    <message>
        <source>Cadrage en cours...</source>
        <translation>Framing...</translation>
    </message>
    <message>
        <source>Nommer d&apos;après la liste (dans l&apos;ordre de prise de vue)</source>
        <translation>Name after the roster (in the order taken)</translation>
    </message>
    <message>
        <source>Importation en cours...</source>
        <translation>Importing...</translation>
    </message>
    <message>
        <source>Importer dans ce dossier des photos d&apos;un téléphone (JPEG, PNG, HEIC, WebP)</source>
        <translation>Import phone photos into this folder (JPEG, PNG, HEIC, WebP)</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment mettre l&apos;image « %1 » à la corbeille ?</source>
        <translation>Do you really want to move the image &quot;%1&quot; to the trash?</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment mettre ces %1 images à la corbeille ?</source>
        <translation>Do you really want to move these %1 images to the trash?</translation>
    </message>
    <message>
        <source>Ces images n&apos;ont pas pu être mises à la corbeille ; elles restent à leur place :<byte value="xd"/>%1</source>
        <translation>These images could not be moved to the trash; they stay where they are:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Pivoter de 90° sur la gauche</source>
        <translation>Rotate 90° to the left</translation>
    </message>
    <message>
        <source>Pivoter de 90° sur la droite</source>
        <translation>Rotate 90° to the right</translation>
    </message>
    <message>
        <source>Cadrer les photos sélectionnées sur les visages</source>
        <translation>Frame the selected photos on the faces</translation>
    </message>
    <message>
        <source>Retour à la création du trombinoscope</source>
        <translation>Back to making the photo board</translation>
    </message>
    <message>
        <source>Le recadrage n&apos;a pas pu être enregistré ; l&apos;image est restée telle qu&apos;elle était.<byte value="xd"/>%1</source>
        <translation>The crop could not be saved; the image was left as it was.<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Choisissez le dossier des images</source>
        <translation>Choose the image folder</translation>
    </message>
    <message>
        <source>Le dossier « %1 » n&apos;existe pas.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Importer…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Photos à importer</source>
        <translation>Photos to import</translation>
    </message>
    <message>
        <source>Photos (*.jpg *.jpeg *.png *.heic *.heif *.webp *.JPG *.JPEG *.PNG *.HEIC *.HEIF *.WEBP)</source>
        <translation>Photos (*.jpg *.jpeg *.png *.heic *.heif *.webp *.JPG *.JPEG *.PNG *.HEIC *.HEIF *.WEBP)</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vizaro::MainWindow</name>
    <message>
        <source>Le trombinoscope ne prend que les photos JPEG et PNG : importez les photos HEIC/WebP avec le bouton « Importer… » du gestionnaire d&apos;images (ou vizaro import).</source>
        <translation>The photo board only takes JPEG and PNG photos: import the HEIC/WebP photos with the &quot;Import…&quot; button of the image manager (or vizaro import).</translation>
    </message>
    <message>
        <source><byte value="xd"/>Souhaitez-vous également créer une copie des images au format NOM.Prénom ?</source>
        <translation><byte value="xd"/>Would you also like to make a copy of the images named NAME.First name?</translation>
    </message>
    <message>
        <source>PDF pour impression (*.pdf)</source>
        <translation>PDF for printing (*.pdf)</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Générer le trombinoscope quand même ?</source>
        <translation><byte value="xd"/><byte value="xd"/>Generate the photo board anyway?</translation>
    </message>
    <message>
        <source>Trombinoscope correctement enregistré !<byte value="xd"/><byte value="xd"/>Souhaitez-vous l&apos;ouvrir ?</source>
        <translation>Photo board saved successfully!<byte value="xd"/><byte value="xd"/>Would you like to open it?</translation>
    </message>
    <message>
        <source>Trombinoscope enregistré, mais incomplet :</source>
        <translation>Photo board saved, but incomplete:</translation>
    </message>
    <message>
        <source>Cette photo n&apos;a pas pu être lue ; sa case reste sans photo :</source>
        <translation>This photo could not be read; its cell stays without a photo:</translation>
    </message>
    <message>
        <source>Ces photos n&apos;ont pas pu être lues ; leurs cases restent sans photo :</source>
        <translation>These photos could not be read; their cells stay without a photo:</translation>
    </message>
    <message>
        <source>1 copie nommée n&apos;a pas pu être écrite.</source>
        <translation>1 named copy could not be written.</translation>
    </message>
    <message numerus="yes">
        <source>%n copies nommées n&apos;ont pas pu être écrites.</source>
        <translation>
            <numerusform>%n named copy could not be written.</numerusform>
            <numerusform>%n named copies could not be written.</numerusform>
        </translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Souhaitez-vous l&apos;ouvrir ?</source>
        <translation><byte value="xd"/><byte value="xd"/>Would you like to open it?</translation>
    </message>
    <message>
        <source>Choix du fichier à enregistrer</source>
        <translation>Choose the file to save</translation>
    </message>
    <message>
        <source>Fichiers PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Images PNG (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>Images JPG (*.jpg *.jpeg)</source>
        <translation>JPG images (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Images BMP (*.bmp)</source>
        <translation>BMP images (*.bmp)</translation>
    </message>
    <message>
        <source>Photos associées par nom :<byte value="xd"/>%1</source>
        <translation>Photos paired by name:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Classe %1 sur %2 (%3) : photo %4 sur %5</source>
        <translation>Class %1 of %2 (%3): photo %4 of %5</translation>
    </message>
    <message>
        <source>Aucune classe ne peut être faite :<byte value="xd"/>%1</source>
        <translation>No class can be made:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Ces classes ne peuvent pas être faites :<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Faire les autres classes ?</source>
        <translation>These classes cannot be made:<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Make the other classes?</translation>
    </message>
    <message>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le fichier &quot;%1&quot;.</source>
        <translation><byte value="xd"/>Cannot open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Fichiers de données</source>
        <translation>Data files</translation>
    </message>
    <message>
        <source>TAB</source>
        <translation>TAB</translation>
    </message>
    <message>
        <source>Séparateur</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>Fichier CSV / TXT :</source>
        <translation>CSV / TXT file:</translation>
    </message>
    <message>
        <source>Noms :</source>
        <translation>Family names:</translation>
    </message>
    <message>
        <source>Sélectionnez le champ correspondant aux noms de famille</source>
        <translation>Select the field holding the family names</translation>
    </message>
    <message>
        <source>Prénoms :</source>
        <translation>First names:</translation>
    </message>
    <message>
        <source>Sélectionnez le champ correspondant aux prénoms</source>
        <translation>Select the field holding the first names</translation>
    </message>
    <message>
        <source>Classes :</source>
        <translation>Classes:</translation>
    </message>
    <message>
        <source>Facultatif : un trombinoscope par classe</source>
        <translation>Optional: one photo board per class</translation>
    </message>
    <message>
        <source>Ignorer le champ &quot;Prénom&quot;</source>
        <translation>Ignore the &quot;First name&quot; field</translation>
    </message>
    <message>
        <source>Créer CSV</source>
        <translation>Create CSV</translation>
    </message>
    <message>
        <source>Crée un fichier CSV à partir d&apos;un dossier contenant des images JPG dont le nom de fichier est au format &quot;NOM Prénom.jpg&quot;</source>
        <translation>Creates a CSV file from a folder of JPG images whose file names follow the pattern &quot;NAME First name.jpg&quot;</translation>
    </message>
    <message>
        <source>Affichage</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Largeur/Hauteur :</source>
        <translation>Width/Height:</translation>
    </message>
    <message>
        <source>Indiquez le rapport des dimensions de chaque case du trombinoscope</source>
        <translation>Enter the width-to-height ratio of each cell of the photo board</translation>
    </message>
    <message>
        <source>Paysage</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Orientation :</source>
        <translation>Orientation:</translation>
    </message>
    <message>
        <source>Arrière-plan des photos :</source>
        <translation>Photo background:</translation>
    </message>
    <message>
        <source>Paramètres du trombinoscope</source>
        <translation>Board settings</translation>
    </message>
    <message>
        <source>Titre :</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Exemples : &quot;Classe de 5è3&quot; ou &quot;Natation minimes&quot;</source>
        <translation>Examples: &quot;Class 7B&quot; or &quot;Junior swimming&quot;</translation>
    </message>
    <message>
        <source>Sous-titre :</source>
        <translation>Subtitle:</translation>
    </message>
    <message>
        <source>Exemple : &quot;Année 2011-2012&quot;</source>
        <translation>Example: &quot;School year 2011-2012&quot;</translation>
    </message>
    <message>
        <source>Choisissez le dossier des photos</source>
        <translation>Choose the photo folder</translation>
    </message>
    <message>
        <source>Gestionnaire d&apos;images</source>
        <translation>Image manager</translation>
    </message>
    <message>
        <source>Dossier photos :</source>
        <translation>Photo folder:</translation>
    </message>
    <message>
        <source>Toutes les images JPG contenues dans le dossier seront prises en compte (sauf sous-dossiers).</source>
        <translation>Every JPG image in the folder will be used (not those in subfolders).</translation>
    </message>
    <message>
        <source>Associer les photos par nom</source>
        <translation>Pair photos by name</translation>
    </message>
    <message>
        <source>Chaque ligne reçoit la photo dont le nom de fichier est fait de ses nom et prénom (« DUPONT Jean.jpg », « jean-dupont_2.png »), quel que soit l&apos;ordre de la liste ; une personne sans photo reçoit une silhouette, une photo sans personne est laissée de côté.</source>
        <translation>Each row gets the photo whose file name is made of its family name and first name (&quot;DUPONT Jean.jpg&quot;, &quot;jean-dupont_2.png&quot;), whatever the order of the list; a person with no photo gets a silhouette, a photo with no person is left out.</translation>
    </message>
    <message>
        <source>Sélectionnez les lignes à inclure après avoir trié la liste de sorte que les noms des fichiers JPG soient ordonnés comme la sélection, puis cliquez sur &quot;Générer&quot;.</source>
        <translation>Sort the list so that the JPG file names are in the same order as the selection, select the rows to include, then click &quot;Generate&quot;.</translation>
    </message>
    <message>
        <source>&amp;Générer</source>
        <translation>&amp;Generate</translation>
    </message>
    <message>
        <source>&amp;Aperçu</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>Voir le trombinoscope avant de l&apos;enregistrer</source>
        <translation>See the photo board before saving it</translation>
    </message>
    <message>
        <source>Développé par</source>
        <translation>Developed by</translation>
    </message>
    <message>
        <source>Ecrire un mail</source>
        <translation>Send an email</translation>
    </message>
    <message>
        <source>Site Web</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Accéder au site</source>
        <translation>Visit the website</translation>
    </message>
    <message>
        <source>Aide de %1</source>
        <translation>%1 Help</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le programme de messagerie pour écrire à %1.</source>
        <translation><byte value="xd"/>Cannot open the mail program to write to %1.</translation>
    </message>
    <message>
        <source><byte value="xd"/>Impossible d&apos;ouvrir le site %1.</source>
        <translation><byte value="xd"/>Cannot open the website %1.</translation>
    </message>
    <message>
        <source> - Aperçu</source>
        <translation> - Preview</translation>
    </message>
    <message>
        <source><byte value="xd"/>Impossible d&apos;ouvrir la photo &quot;%1&quot;.</source>
        <translation><byte value="xd"/>Cannot open the photo &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>« %1 »</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Choix d&apos;un fichier CSV de données</source>
        <translation>Choose a CSV data file</translation>
    </message>
    <message>
        <source>Fichiers CSV et TXT  (*.csv *.txt)</source>
        <translation>CSV and TXT files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Aucune</source>
        <extracomment>No class column: one board for the whole selection</extracomment>
        <translation>None</translation>
    </message>
    <message>
        <source><byte value="xd"/>%1 : %2.</source>
        <translation><byte value="xd"/>%1: %2.</translation>
    </message>
    <message>
        <source>Le fichier %1 ne contient aucune ligne : la liste reste vide.</source>
        <translation>The file %1 holds no rows: the list stays empty.</translation>
    </message>
    <message>
        <source>Lignes sélectionnées : %1 - Photos trouvées : %2</source>
        <translation>Selected rows: %1 - Photos found: %2</translation>
    </message>
    <message>
        <source> (dossier illisible : %1)</source>
        <translation> (unreadable folder: %1)</translation>
    </message>
    <message>
        <source> - HEIC/WebP à importer : %1</source>
        <translation> - HEIC/WebP to import: %1</translation>
    </message>
    <message>
        <source>Sélection du fichier destination</source>
        <translation>Choose the destination file</translation>
    </message>
    <message>
        <source>Fichiers CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Sélection d&apos;un dossier contenant des photos :</source>
        <translation>Choose a folder of photos:</translation>
    </message>
    <message>
        <source>Cartes à imprimer (*.pdf)</source>
        <translation>Cards to print (*.pdf)</translation>
    </message>
    <message>
        <source>Badges avec les photos (*.pdf)</source>
        <translation>Badges with the photos (*.pdf)</translation>
    </message>
    <message>
        <source>Enregistrer les cartes</source>
        <translation>Save the cards</translation>
    </message>
    <message numerus="yes">
        <source>Les cartes ont été enregistrées (%n page(s)).</source>
        <translation>
            <numerusform>The cards have been saved (%n page).</numerusform>
            <numerusform>The cards have been saved (%n pages).</numerusform>
        </translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>Photos illisibles, remplacées par une silhouette :<byte value="xd"/>%1</source>
        <translation><byte value="xd"/><byte value="xd"/>Unreadable photos, replaced by a silhouette:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Cartes…</source>
        <translation>Cards…</translation>
    </message>
    <message>
        <source>Enregistre pour les personnes sélectionnées des cartes (ou des badges avec leurs photos) à imprimer, avec un code QR</source>
        <translation>Saves cards (or badges with their photos) to print for the selected people, with a QR code</translation>
    </message>
</context>
<context>
    <name>vizaro::PhotoFolderModel</name>
    <message>
        <source>Image PNG</source>
        <translation>PNG image</translation>
    </message>
    <message>
        <source>Image JPEG</source>
        <translation>JPEG image</translation>
    </message>
    <message>
        <source>%1
Type : %2
Taille : %3
Modifiée le : %4</source>
        <translation>%1
Type: %2
Size: %3
Modified: %4</translation>
    </message>
</context>
<context>
    <name>vizaro::PreviewWindow</name>
    <message>
        <source>
La photo n&apos;a pas pu être lue : sa case restera sans photo</source>
        <translation>
The photo could not be read: its cell will stay without a photo</translation>
    </message>
    <message>
        <source> ; </source>
        <comment>between two remarks of the check line</comment>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>vizaro::RosterListView</name>
    <message>
        <source>Trier par « %1 »</source>
        <translation>Sort by &quot;%1&quot;</translation>
    </message>
</context>
</TS>
