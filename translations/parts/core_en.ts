<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>CropPicture</name>
    <message>
        <location filename="../../src/photoedit/croppicture.cpp" line="+42"/>
        <source>L&apos;image « %1 » est trop petite pour être recadrée (%2 × %3 pixels).</source>
        <translation>The photo &quot;%1&quot; is too small to be cropped (%2 × %3 pixels).</translation>
    </message>
</context>
<context>
    <name>EditMessages</name>
    <message>
        <location filename="../../src/photoedit/editmessages.h" line="+19"/>
        <source>« %1 »</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>La photo %1 est au format HEIC ou WebP : importez-la d&apos;abord en JPEG (vizaro import) pour la modifier.</source>
        <translation>The photo %1 is in HEIC or WebP format: import it as JPEG first (vizaro import) to edit it.</translation>
    </message>
</context>
<context>
    <name>PhotoEdit</name>
    <message>
        <location filename="../../src/photoedit/photoedit.cpp" line="+131"/>
        <source>écriture impossible dans le dossier</source>
        <translation>cannot write in the folder</translation>
    </message>
    <message>
        <location line="+77"/>
        <source>Le recadrage de %1 sort de l&apos;image.</source>
        <translation>The crop of %1 goes beyond the picture.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Le recadrage de %1 est vide.</source>
        <translation>The crop of %1 is empty.</translation>
    </message>
</context>
<context>
    <name>PhotoFolderRules</name>
    <message>
        <location filename="../../src/photoedit/photofolderrules.cpp" line="+158"/>
        <source>Le recadrage de %1 est vide.</source>
        <translation>The crop of %1 is empty.</translation>
    </message>
    <message>
        <location filename="../../src/photoedit/photofolderrules.h" line="+75"/>
        <source>Impossible de renommer l&apos;image : un fichier nommé « %1 » existe déjà dans ce dossier.</source>
        <translation>Cannot rename the photo: a file named &quot;%1&quot; already exists in this folder.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Impossible de renommer l&apos;image : le nom « %1 » n&apos;est pas un nom de fichier valide.</source>
        <translation>Cannot rename the photo: &quot;%1&quot; is not a valid file name.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Impossible de renommer l&apos;image « %1 » : %2</source>
        <translation>Cannot rename the photo &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>PhotoImport</name>
    <message>
        <location filename="../../src/photoedit/photoimport.cpp" line="+69"/>
        <source>La photo %1 n&apos;a pas pu être importée : %2</source>
        <translation>The photo %1 could not be imported: %2</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>« %1 » n&apos;est ni une photo ni un dossier.</source>
        <translation>&quot;%1&quot; is neither a photo nor a folder.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Le dossier %1 n&apos;a pas pu être créé : %2.</source>
        <translation>The folder %1 could not be created: %2.</translation>
    </message>
</context>
<context>
    <name>PhotoRotation</name>
    <message>
        <location filename="../../src/photoedit/photorotation.cpp" line="+24"/>
        <source>La photo %1 n&apos;a pas été pivotée.</source>
        <translation>The photo %1 was not rotated.</translation>
    </message>
    <message numerus="yes">
        <location line="+54"/>
        <source>%n photo tournée sur %1.</source>
        <translation>
            <numerusform>%n photo rotated out of %1.</numerusform>
            <numerusform>%n photos rotated out of %1.</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photos tournées sur %2.</source>
        <translation>%1 photos rotated out of %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rotation arrêtée : %1</source>
        <translation>Rotation stopped: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>1 photo n&apos;a pas pu être tournée :</source>
        <translation>1 photo could not be rotated:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 photos n&apos;ont pas pu être tournées :</source>
        <translation>%1 photos could not be rotated:</translation>
    </message>
</context>
<context>
    <name>PortraitFraming</name>
    <message>
        <location filename="../../src/photoedit/portraitframing.cpp" line="+119"/>
        <source>Aucune photo n&apos;a été cadrée.</source>
        <translation>No photo was framed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1 photo cadrée.</source>
        <translation>1 photo framed.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photos cadrées.</source>
        <translation>%1 photos framed.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 photo déjà cadrée, laissée telle quelle.</source>
        <translation>1 photo already framed, left as it was.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 photos déjà cadrées, laissées telles quelles.</source>
        <translation>%1 photos already framed, left as they were.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Serrée (visage trop près des bords) : %1</source>
        <translation>Tight (face too close to the edges): %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Serrées (visages trop près des bords) : %1</source>
        <translation>Tight (faces too close to the edges): %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucun visage trouvé, photo laissée telle quelle : %1</source>
        <translation>No face found, photo left as it was: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Aucun visage trouvé, photos laissées telles quelles : %1</source>
        <translation>No face found, photos left as they were: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Plusieurs visages, photo laissée telle quelle : %1</source>
        <translation>Several faces, photo left as it was: %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Plusieurs visages, photos laissées telles quelles : %1</source>
        <translation>Several faces, photos left as they were: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Cadrage arrêté : 1 photo n&apos;a pas été traitée.</source>
        <translation>Framing stopped: 1 photo was not processed.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Cadrage arrêté : %1 photos n&apos;ont pas été traitées.</source>
        <translation>Framing stopped: %1 photos were not processed.</translation>
    </message>
</context>
<context>
    <name>PreviewRefresh</name>
    <message>
        <location filename="../../src/photoview/previewrefresh.cpp" line="+42"/>
        <source>1 photo semble ne pas correspondre aux noms</source>
        <translation>1 photo does not seem to match the names</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photos semblent ne pas correspondre aux noms</source>
        <translation>%1 photos do not seem to match the names</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Photo illisible : %1</source>
        <translation>Unreadable photo: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Photos illisibles : %1</source>
        <translation>Unreadable photos: %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>1 personne sans photo</source>
        <translation>1 person without a photo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 personnes sans photo</source>
        <translation>%1 people without a photo</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>1 photo sans personne</source>
        <translation>1 photo without a person</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photos sans personne</source>
        <translation>%1 photos without a person</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Sans photo</source>
        <translation>No photo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>
Le nom de la photo ne correspond pas au nom de famille</source>
        <translation>
The photo&apos;s name does not match the family name</translation>
    </message>
    <message>
        <location filename="../../src/photoview/previewrefresh.h" line="+36"/>
        <source>Aucune ligne n&apos;est sélectionnée : sélectionnez dans la liste les personnes à inclure dans le trombinoscope.</source>
        <translation>No row is selected: in the list, select the people to include in the photo board.</translation>
    </message>
</context>
<context>
    <name>ReplacePhoto</name>
    <message>
        <location filename="../../src/photoedit/replacephoto.cpp" line="+21"/>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>RosterCreation</name>
    <message>
        <location filename="../../src/roster/rostercreation.cpp" line="+53"/>
        <source>Le chemin d&apos;accès ne désigne pas un fichier.</source>
        <translation>The path does not point to a file.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Accès refusé.</source>
        <translation>Access denied.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le chemin d&apos;accès spécifié est introuvable.</source>
        <translation>The specified path could not be found.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Le chemin d&apos;accès désigne un dossier.</source>
        <translation>The path points to a folder.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Le support est protégé en écriture.</source>
        <translation>The media is write-protected.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Espace insuffisant sur le disque.</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Quota de disque dépassé.</source>
        <translation>Disk quota exceeded.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Le nom de fichier est trop long.</source>
        <translation>The file name is too long.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le fichier est utilisé par un autre processus.</source>
        <translation>The file is being used by another process.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Trop de fichiers ouverts.</source>
        <translation>Too many open files.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Trop de liens symboliques dans le chemin d&apos;accès.</source>
        <translation>Too many symbolic links in the path.</translation>
    </message>
    <message>
        <location filename="../../src/roster/rostercreation.h" line="+17"/>
        <source>Aucune image JPG n&apos;a été trouvée.</source>
        <translation>No JPG photo was found.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source><byte value="xd"/>Le fichier a été créé.</source>
        <translation><byte value="xd"/>The file was created.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Une erreur est survenue durant la création du fichier.<byte value="xd"/><byte value="xd"/></source>
        <translation>An error occurred while creating the file.<byte value="xd"/><byte value="xd"/></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Impossible de créer le fichier &quot;%1&quot;. %2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Erreur d&apos;écriture dans le flux</source>
        <translation>Error while writing the file</translation>
    </message>
</context>
<context>
    <name>RosterFile</name>
    <message>
        <location filename="../../src/roster/rosterfile.cpp" line="+206"/>
        <source>ce n&apos;est pas un fichier</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>lecture impossible</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <location filename="../../src/roster/rosterfile.h" line="+18"/>
        <source><byte value="xd"/>Erreur durant l&apos;ouverture du fichier !</source>
        <translation><byte value="xd"/>Error while opening the file!</translation>
    </message>
</context>
<context>
    <name>RosterModel</name>
    <message>
        <location filename="../../src/roster/rostermodel.cpp" line="+160"/>
        <source>Champ %1</source>
        <translation>Field %1</translation>
    </message>
</context>
<context>
    <name>SystemReason</name>
    <message>
        <location filename="../../src/roster/systemreason.cpp" line="+19"/>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>fichier ou dossier introuvable</source>
        <translation>file or folder not found</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>c&apos;est un dossier</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>le fichier existe déjà</source>
        <translation>the file already exists</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>quota d&apos;espace disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>le disque est en lecture seule</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>erreur de lecture ou d&apos;écriture sur le disque</source>
        <translation>disk read or write error</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>mémoire insuffisante</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>les deux emplacements sont sur des disques différents</source>
        <translation>the two locations are on different disks</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>le fichier est occupé</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>trop de liens symboliques</source>
        <translation>too many symbolic links</translation>
    </message>
</context>
<context>
    <name>ThumbnailCache</name>
    <message>
        <location filename="../../src/photoview/thumbnailcache.cpp" line="+36"/>
        <source>Mémoire insuffisante pour réduire l&apos;image « %1 ».</source>
        <translation>Not enough memory to shrink the photo &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Trash</name>
    <message>
        <location filename="../../src/photoedit/trash.cpp" line="+176"/>
        <source>L&apos;image %1 n&apos;existe plus.</source>
        <translation>The photo %1 no longer exists.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>L&apos;image %1 n&apos;a pas pu être mise à la corbeille.</source>
        <translation>The photo %1 could not be moved to the trash.</translation>
    </message>
</context>
<context>
    <name>TurnedJpegWriter</name>
    <message>
        <location filename="../../src/photoedit/turnedjpegwriter.cpp" line="+46"/>
        <source>Aucune image opaque à enregistrer.</source>
        <translation>No opaque picture to save.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Mémoire insuffisante pour l&apos;encodage JPEG.</source>
        <translation>Not enough memory to encode the JPEG.</translation>
    </message>
</context>
<context>
    <name>WorkingFolder</name>
    <message>
        <location filename="../../src/photoedit/workingfolder.cpp" line="+64"/>
        <source>Le fichier %1 existe déjà ; il n&apos;a pas été remplacé.</source>
        <translation>The file %1 already exists; it was not replaced.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Impossible de créer le fichier %1 : %2</source>
        <translation>Cannot create the file %1: %2</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>WriteBeside</name>
    <message>
        <location filename="../../src/roster/writebeside.cpp" line="+151"/>
        <source>ce n&apos;est pas un fichier ordinaire</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Erreur d&apos;écriture : %1</source>
        <translation>Write error: %1</translation>
    </message>
</context>
</TS>
