<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>CliFrame</name>
    <message>
        <location filename="../../src/cli/cli_frame.cpp" line="+27"/>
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
        <location line="+67"/>
        <source>il manque les photos à cadrer.</source>
        <translation>the photos to frame are missing.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Aucun visage trouvé sur la photo %1 : elle est laissée telle quelle.
</source>
        <translation>No face found on the photo %1: it is left as it is.
</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Plusieurs visages sur la photo %1 : elle est laissée telle quelle.
</source>
        <translation>Several faces on the photo %1: it is left as it is.
</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>La photo %1 est serrée : le visage y est trop près des bords pour le cadrage habituel.
</source>
        <translation>The photo %1 is tight: the face is too close to its edges for the usual framing.
</translation>
    </message>
</context>
<context>
    <name>CliGenerate</name>
    <message numerus="yes">
        <location filename="../../src/cli/cli_generate.cpp" line="+76"/>
        <source>%1 %2 : le fichier de noms n&apos;a que %n colonne(s)</source>
        <translation>
            <numerusform>%1 %2: the roster file has only %n column</numerusform>
            <numerusform>%1 %2: the roster file has only %n columns</numerusform>
        </translation>
    </message>
    <message>
        <location line="+28"/>
        <source>le dossier « %1 » n&apos;existe pas</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>« %1 » est un dossier</source>
        <translation>&quot;%1&quot; is a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>« %1 » ne peut pas être écrit</source>
        <translation>&quot;%1&quot; cannot be written</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>vizaro generate : la photo « %1 » semble ne pas correspondre à « %2 »
</source>
        <translation>vizaro generate: the photo &quot;%1&quot; does not seem to match &quot;%2&quot;
</translation>
    </message>
    <message numerus="yes">
        <location line="+85"/>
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
        <location line="+3"/>
        <source>vizaro generate : la photo « %1 » n&apos;a pas pu être lue ; sa case reste sans photo.
</source>
        <translation>vizaro generate: the photo &quot;%1&quot; could not be read; its cell stays without a photo.
</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+46"/>
        <location line="+81"/>
        <source>vizaro generate : %1
</source>
        <translation>vizaro generate: %1
</translation>
    </message>
    <message>
        <location line="-106"/>
        <source>Classe impossible à faire : %1
</source>
        <translation>Class that cannot be made: %1
</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>Rien n&apos;a été écrit : %n classe(s) ne peuvent pas être faites (--keep-going fait les autres).</source>
        <translation>
            <numerusform>Nothing was written: %n class cannot be made (--keep-going makes the others).</numerusform>
            <numerusform>Nothing was written: %n classes cannot be made (--keep-going makes the others).</numerusform>
        </translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Aucune classe ne peut être faite.</source>
        <translation>No class can be made.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>le fichier de noms « %1 » ne peut pas être lu</source>
        <translation>the roster file &quot;%1&quot; cannot be read</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>le fichier de noms « %1 » est introuvable</source>
        <translation>the roster file &quot;%1&quot; cannot be found</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Aucune ligne retenue : le fichier de noms « %1 » est vide.</source>
        <translation>No row selected: the roster file &quot;%1&quot; is empty.</translation>
    </message>
    <message>
        <location filename="../../src/cli/cli_generate_options.cpp" line="+51"/>
        <source>attend un numéro de colonne (1, 2, 3...) : « %1 »</source>
        <translation>expects a column number (1, 2, 3...): &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>attend « ; », « , » ou « tab » : « %1 »</source>
        <translation>expects &quot;;&quot;, &quot;,&quot; or &quot;tab&quot;: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>attend une couleur (#RRVVBB ou un nom comme « white ») : « %1 »</source>
        <translation>expects a color (#RRGGBB or a name such as &quot;white&quot;): &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>attend A4, A3 ou letter : « %1 »</source>
        <translation>expects A4, A3 or letter: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>l&apos;option --roster FICHIER est obligatoire</source>
        <translation>the --roster FILE option is required</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>l&apos;option --photos DOSSIER est obligatoire</source>
        <translation>the --photos FOLDER option is required</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>l&apos;option --output FICHIER est obligatoire (sauf avec --dry-run ou --check-names)</source>
        <translation>the --output FILE option is required (except with --dry-run or --check-names)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>--keep-going ne s&apos;emploie qu&apos;avec --group-by</source>
        <translation>--keep-going is only used with --group-by</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--group-by ne se combine pas encore avec --check-names</source>
        <translation>--group-by cannot be combined with --check-names yet</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>--paper ne s&apos;emploie qu&apos;avec --print</source>
        <translation>--paper is only used with --print</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+60"/>
        <source>--no-sort ne se combine ni avec --sort-column ni avec --descending</source>
        <translation>--no-sort cannot be combined with --sort-column or with --descending</translation>
    </message>
    <message>
        <location line="-38"/>
        <source>argument inattendu : « %1 »</source>
        <translation>unexpected argument: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>--rows : « %1 » n&apos;est ni un numéro de ligne ni un intervalle comme 5-9</source>
        <translation>--rows: &quot;%1&quot; is neither a row number nor a range such as 5-9</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>--rows : « %1 » sort des lignes du fichier (1 à %2)</source>
        <translation>--rows: &quot;%1&quot; is outside the rows of the file (1 to %2)</translation>
    </message>
    <message>
        <location line="+13"/>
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

Builds the photo board of a roster and a folder of photos, without any window.
The JPG, JPEG and PNG photos of the folder (not of its subfolders), sorted by
name in natural order (photo9 before photo10), are paired one by one with the
selected rows, taken from top to bottom after the roster is sorted. Their
numbers must be equal. On a terminal, a bar shows the progress on the error
output.

Files :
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

Roster (columns and rows numbered from 1) :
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

Display :
  --title T                title
  --subtitle S             subtitle
  --ratio R                width/height ratio of each cell, from 0.2 to 5,
                           written &quot;0.75&quot; or &quot;0,75&quot; (0.75 by default, or if R
                           is not a number)
  --portrait               portrait page (landscape by default)
  --background COLOR       background of the photos: #RRGGBB or a name (white
                           by default)

Other :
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
                           &quot;Photo without a person:&quot;)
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
</context>
<context>
    <name>CliImport</name>
    <message>
        <location filename="../../src/cli/cli_import.cpp" line="+26"/>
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
        <location line="+54"/>
        <source>l&apos;option --to DOSSIER est obligatoire.</source>
        <translation>the --to FOLDER option is required.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>il manque les photos à importer.</source>
        <translation>the photos to import are missing.</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <location filename="../../src/cli/cli_options.cpp" line="+31"/>
        <source>option inconnue : « %1 »</source>
        <translation>unknown option: &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>l&apos;option %1 attend une valeur</source>
        <translation>the option %1 expects a value</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>l&apos;option --%1 ne prend pas de valeur</source>
        <translation>the option --%1 takes no value</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>l&apos;option %1 ne prend pas de valeur</source>
        <translation>the option %1 takes no value</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>arguments incorrects</source>
        <translation>incorrect arguments</translation>
    </message>
    <message>
        <location line="+5"/>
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
        <location filename="../../src/cli/cli_rosterfromphotos.cpp" line="+21"/>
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
        <location line="+35"/>
        <source>il faut un dossier de photos et un fichier de sortie.</source>
        <translation>a photo folder and an output file are needed.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>le dossier « %1 » n&apos;existe pas.</source>
        <translation>the folder &quot;%1&quot; does not exist.</translation>
    </message>
</context>
<context>
    <name>CliRotate</name>
    <message>
        <location filename="../../src/cli/cli_rotate.cpp" line="+22"/>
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
        <location line="+40"/>
        <source>il faut une direction : --right ou --left.</source>
        <translation>a direction is needed: --right or --left.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>il manque les photos à faire pivoter.</source>
        <translation>the photos to rotate are missing.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../../src/cli/commandline.cpp" line="+27"/>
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
      builds the photo board (PDF, PNG, JPG or BMP) of a roster and a folder of
      photos; --dry-run shows the photo/name pairings without writing anything,
      --check-names those where the photo&apos;s name is not the person&apos;s.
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

  vizaro --help
      shows this help; vizaro --version shows the version.

Exit codes: 0 done, 1 refused, 2 usage error, 3 cannot write, 4 doubtful
pairings (vizaro generate --check-names).
</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>il manque la commande</source>
        <translation>the command is missing</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>commande inconnue « %1 »</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
</context>
</TS>
