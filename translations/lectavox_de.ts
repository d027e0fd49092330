<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TAboutForm</name>
    <message>
        <source>No speech engine was found.</source>
        <translation>Es wurde keine Sprachausgabe gefunden.</translation>
    </message>
    <message>
        <source>older speech interface</source>
        <translation>ältere Sprachschnittstelle</translation>
    </message>
    <message>
        <source>newer speech interface</source>
        <translation>neuere Sprachschnittstelle</translation>
    </message>
    <message>
        <source>1 voice</source>
        <translation>1 Stimme</translation>
    </message>
    <message>
        <source>%1 voices</source>
        <translation>%1 Stimmen</translation>
    </message>
    <message>
        <source>Speech engines</source>
        <translation>Sprachausgaben</translation>
    </message>
    <message>
        <source>Libraries</source>
        <translation>Bibliotheken</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Licence</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Used for</source>
        <translation>Verwendet für</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>About Lectavox</source>
        <translation>Über Lectavox</translation>
    </message>
    <message>
        <source>A text-to-speech reader.</source>
        <translation>Ein Programm, das Texte vorliest.</translation>
    </message>
    <message>
        <source>&amp;Engines and libraries:</source>
        <translation>&amp;Sprachausgaben und Bibliotheken:</translation>
    </message>
</context>
</TS>
