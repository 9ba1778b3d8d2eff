<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>fr</source>
        <comment>language code of the interface&apos;s catalogue</comment>
        <translation>en</translation>
    </message>
</context>
</TS>
