<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>BoardGeneration</name>
    <message>
        <location filename="../../src/board/boardgeneration.cpp" line="+33"/>
        <source>le PDF n&apos;a aucune page</source>
        <translation>the PDF has no pages</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Nombre d&apos;images attendues : %1<byte value="xd"/>Nombre d&apos;images trouvées : %2<byte value="xd"/><byte value="xd"/>Corrigez le problème puis recommencez.</source>
        <translation>Number of images expected: %1<byte value="xd"/>Number of images found: %2<byte value="xd"/><byte value="xd"/>Fix the problem, then try again.</translation>
    </message>
    <message>
        <location filename="../../src/board/boardgeneration.h" line="+29"/>
        <source><byte value="xd"/>Le rapport largeur/hauteur doit être compris entre 0,2 et 5 !</source>
        <translation><byte value="xd"/>The width/height ratio must be between 0.2 and 5.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source><byte value="xd"/>Une erreur est survenue durant l&apos;enregistrement du trombinoscope.</source>
        <translation><byte value="xd"/>An error occurred while saving the photo board.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source><byte value="xd"/>Les photos sont trop nombreuses pour tenir sur la page.<byte value="xd"/><byte value="xd"/>Réduisez le nombre de lignes sélectionnées puis recommencez.</source>
        <translation><byte value="xd"/>There are too many photos to fit on the page.<byte value="xd"/><byte value="xd"/>Select fewer rows, then try again.</translation>
    </message>
</context>
<context>
    <name>BoardOutput</name>
    <message>
        <location filename="../../src/board/boardoutput.cpp" line="+31"/>
        <source>l&apos;image de la page n&apos;a pas été reconnue par l&apos;écriture du PDF</source>
        <translation>the page image was not recognized by the PDF writer</translation>
    </message>
</context>
<context>
    <name>BoardSettings</name>
    <message>
        <location filename="../../src/board/boardsettings.cpp" line="+51"/>
        <source>Les noms et les prénoms sont lus dans la même colonne (champ %1) : chaque case portera deux fois le même texte.</source>
        <translation>Family names and first names are read from the same column (field %1): each cell will show the same text twice.</translation>
    </message>
</context>
<context>
    <name>CodecFile</name>
    <message>
        <location filename="../../src/board/codecfile.cpp" line="+76"/>
        <source>« %1 »</source>
        <extracomment>A file&apos;s name quoted in a message.</extracomment>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>%1 n&apos;est pas un fichier.</source>
        <translation>%1 is not a file.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Impossible d&apos;ouvrir le fichier %1.</source>
        <translation>Cannot open the file %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Le fichier %1 est trop volumineux.</source>
        <translation>The file %1 is too large.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Impossible de lire le fichier %1.</source>
        <translation>Cannot read the file %1.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le fichier %1 est vide.</source>
        <translation>The file %1 is empty.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>L&apos;image %1 est trop grande (%2 × %3 pixels).</source>
        <translation>The image %1 is too large (%2 × %3 pixels).</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>L&apos;image %1 %2 est illisible (%3).</source>
        <extracomment>%1 is the image format (JPEG, PNG, HEIF, WebP), %3 the reason.</extracomment>
        <translation>The %1 image %2 cannot be read (%3).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mémoire insuffisante pour décoder l&apos;image %1.</source>
        <translation>Not enough memory to decode the image %1.</translation>
    </message>
</context>
<context>
    <name>ImageCodecs</name>
    <message>
        <location filename="../../src/board/imagecodecs.cpp" line="+103"/>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Erreur d&apos;écriture BMP : %1</source>
        <translation>BMP write error: %1</translation>
    </message>
</context>
<context>
    <name>Jpeg2Pdf</name>
    <message>
        <location filename="../../src/board/jpeg2pdf.cpp" line="+26"/>
        <source>Erreur de lecture du flux JPEG</source>
        <translation>Error reading the JPEG data</translation>
    </message>
    <message>
        <location line="+78"/>
        <location line="+117"/>
        <location filename="../../src/board/jpeg2pdf_book.cpp" line="+29"/>
        <source>Erreur d&apos;écriture du PDF : %1</source>
        <translation>Error writing the PDF: %1</translation>
    </message>
    <message>
        <location line="-104"/>
        <source>Les données ne sont pas une image JPEG en couleurs que le PDF puisse contenir.</source>
        <translation>The data is not a color JPEG image that the PDF can hold.</translation>
    </message>
    <message>
        <location line="+96"/>
        <location filename="../../src/board/jpeg2pdf_book.cpp" line="-4"/>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <location filename="../../src/board/jpeg2pdf_book.cpp" line="+8"/>
        <source>Le PDF n&apos;a aucune page.</source>
        <translation>The PDF has no pages.</translation>
    </message>
</context>
<context>
    <name>JpegCodec</name>
    <message>
        <location filename="../../src/board/jpegcodec_encode.cpp" line="+109"/>
        <source>Erreur de compression JPEG (%1).</source>
        <translation>JPEG compression error (%1).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+14"/>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
</context>
<context>
    <name>OutputGuard</name>
    <message>
        <location filename="../../src/board/outputguard.h" line="+16"/>
        <source><byte value="xd"/>Le fichier de destination est l&apos;une des photos du trombinoscope.<byte value="xd"/><byte value="xd"/>Choisissez un autre nom de fichier.</source>
        <translation><byte value="xd"/>The output file is one of the photos of the photo board.<byte value="xd"/><byte value="xd"/>Choose another file name.</translation>
    </message>
</context>
<context>
    <name>PhoneCodecs</name>
    <message>
        <location filename="../../src/board/phonecodecs.cpp" line="+103"/>
        <source>image vide</source>
        <translation>empty image</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>taille différente de celle annoncée</source>
        <translation>size differs from the size declared</translation>
    </message>
    <message>
        <location line="+107"/>
        <source>en-tête illisible</source>
        <translation>unreadable header</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>données endommagées</source>
        <translation>damaged data</translation>
    </message>
    <message>
        <location line="+27"/>
        <location line="+12"/>
        <source>format inconnu</source>
        <translation>unknown format</translation>
    </message>
</context>
<context>
    <name>PngCodec</name>
    <message>
        <location filename="../../src/board/pngcodec_encode.cpp" line="+81"/>
        <source>Aucune image à enregistrer.</source>
        <translation>No image to save.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mémoire insuffisante pour l&apos;encodage PNG.</source>
        <translation>Not enough memory to encode the PNG.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Erreur de compression PNG (%1).</source>
        <translation>PNG compression error (%1).</translation>
    </message>
</context>
<context>
    <name>PrintPdf</name>
    <message>
        <location filename="../../src/board/printpdf.cpp" line="+32"/>
        <source>le PDF n&apos;a pas pu être commencé</source>
        <translation>the PDF could not be started</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>le PDF n&apos;a pas pu être terminé</source>
        <translation>the PDF could not be finished</translation>
    </message>
    <message>
        <location line="+294"/>
        <source>la structure du PDF n&apos;est pas celle attendue</source>
        <translation>the PDF&apos;s structure is not the expected one</translation>
    </message>
</context>
<context>
    <name>SchoolGeneration</name>
    <message>
        <location filename="../../src/board/schoolgeneration.cpp" line="+30"/>
        <source>Sans classe</source>
        <translation>No class</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>%1 : %2</source>
        <extracomment>A class, then what concerns it: why it cannot be made, or one of its photos.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>le dossier des photos n&apos;a pas de sous-dossier « %1 » ; pour prendre les photos du dossier lui-même, associez-les par nom.</source>
        <translation>the photo folder has no subfolder &quot;%1&quot;; to take the photos from the folder itself, pair them by name.</translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Sans photo : %1</source>
        <translation>No photo: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 : sans photo : %2</source>
        <translation>%1: no photo: %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Photo sans personne : %1</source>
        <translation>Photo without a person: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 : photo sans personne : %2</source>
        <translation>%1: photo without a person: %2</translation>
    </message>
</context>
</TS>
