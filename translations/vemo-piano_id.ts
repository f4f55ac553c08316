<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id">
<context>
    <name>AutoPlayer</name>
    <message>
        <source>Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number; fits a 45-pixel list</extracomment>
        <translation>Mel %1</translation>
    </message>
    <message>
        <source>Play track 1</source>
        <translation>Putar trek 1</translation>
    </message>
    <message>
        <source>Record track 1</source>
        <translation>Rekam trek 1</translation>
    </message>
    <message>
        <source>Play track 2</source>
        <translation>Putar trek 2</translation>
    </message>
    <message>
        <source>Record track 2</source>
        <translation>Rekam trek 2</translation>
    </message>
    <message>
        <source>Holds a recording of %1 s</source>
        <translation>Berisi rekaman %1 s</translation>
    </message>
    <message>
        <source>Play track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Putar trek %1, %2</translation>
    </message>
    <message>
        <source>Plays the melody over and over</source>
        <translation>Memutar melodi berulang-ulang (loop)</translation>
    </message>
    <message>
        <source>Record track %1, %2</source>
        <extracomment>%1 the track&apos;s number, %2 its melody slot (&quot;Mel 3&quot;)</extracomment>
        <translation>Rekam trek %1, %2</translation>
    </message>
    <message>
        <source>Records what is played into the melody</source>
        <translation>Merekam permainan Anda ke dalam melodi</translation>
    </message>
    <message>
        <source>Track %1 melody</source>
        <translation>Melodi trek %1</translation>
    </message>
</context>
<context>
    <name>CmdDlg</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 sudah ada.
Apakah Anda ingin menggantinya?</translation>
    </message>
</context>
<context>
    <name>DrumSounds</name>
    <message>
        <source>Acoustic Bass Drum</source>
        <translation>Bass Drum Akustik</translation>
    </message>
    <message>
        <source>Bass Drum 1</source>
        <translation>Bass Drum 1</translation>
    </message>
    <message>
        <source>Side Stick</source>
        <translation>Side Stick</translation>
    </message>
    <message>
        <source>Acoustic Snare</source>
        <translation>Snare Akustik</translation>
    </message>
    <message>
        <source>Hand Clap</source>
        <translation>Tepuk Tangan</translation>
    </message>
    <message>
        <source>Electric Snare</source>
        <translation>Snare Elektrik</translation>
    </message>
    <message>
        <source>Low Floor Tom</source>
        <translation>Floor Tom Rendah</translation>
    </message>
    <message>
        <source>Closed High Hat</source>
        <translation>Hi-Hat Tertutup</translation>
    </message>
    <message>
        <source>High Floor Tom</source>
        <translation>Floor Tom Tinggi</translation>
    </message>
    <message>
        <source>Pedal High Hat</source>
        <translation>Hi-Hat Pedal</translation>
    </message>
    <message>
        <source>Low Tom</source>
        <translation>Tom Rendah</translation>
    </message>
    <message>
        <source>Open High Hat</source>
        <translation>Hi-Hat Terbuka</translation>
    </message>
    <message>
        <source>Low-Mid Tom</source>
        <translation>Tom Rendah-Tengah</translation>
    </message>
    <message>
        <source>High-Mid Tom</source>
        <translation>Tom Tinggi-Tengah</translation>
    </message>
    <message>
        <source>Crash Cymbal 1</source>
        <translation>Simbal Crash 1</translation>
    </message>
    <message>
        <source>High Tom</source>
        <translation>Tom Tinggi</translation>
    </message>
    <message>
        <source>Ride Cymbal 1</source>
        <translation>Simbal Ride 1</translation>
    </message>
    <message>
        <source>Chinese Cymbal</source>
        <translation>Simbal China</translation>
    </message>
    <message>
        <source>Ride Bell</source>
        <translation>Ride Bell</translation>
    </message>
    <message>
        <source>Tambourine</source>
        <translation>Tamborin</translation>
    </message>
    <message>
        <source>Splash Cymbal</source>
        <translation>Simbal Splash</translation>
    </message>
    <message>
        <source>Cowbell</source>
        <translation>Cowbell</translation>
    </message>
    <message>
        <source>Crash Cymbal 2</source>
        <translation>Simbal Crash 2</translation>
    </message>
    <message>
        <source>Vibraslap</source>
        <translation>Vibraslap</translation>
    </message>
    <message>
        <source>Ride Cymbal 2</source>
        <translation>Simbal Ride 2</translation>
    </message>
    <message>
        <source>High Bongo</source>
        <translation>Bongo Tinggi</translation>
    </message>
    <message>
        <source>Low Bongo</source>
        <translation>Bongo Rendah</translation>
    </message>
    <message>
        <source>Mute High Conga</source>
        <translation>Conga Tinggi Redam</translation>
    </message>
    <message>
        <source>Open High Conga</source>
        <translation>Conga Tinggi Terbuka</translation>
    </message>
    <message>
        <source>Low Conga</source>
        <translation>Conga Rendah</translation>
    </message>
    <message>
        <source>High Timbale</source>
        <translation>Timbale Tinggi</translation>
    </message>
    <message>
        <source>Low Timbale</source>
        <translation>Timbale Rendah</translation>
    </message>
    <message>
        <source>High Agogo</source>
        <translation>Agogo Tinggi</translation>
    </message>
    <message>
        <source>Low Agogo</source>
        <translation>Agogo Rendah</translation>
    </message>
    <message>
        <source>Cabasa</source>
        <translation>Cabasa</translation>
    </message>
    <message>
        <source>Maracas</source>
        <translation>Marakas</translation>
    </message>
    <message>
        <source>Short Whistle</source>
        <translation>Peluit Pendek</translation>
    </message>
    <message>
        <source>Long Whistle</source>
        <translation>Peluit Panjang</translation>
    </message>
    <message>
        <source>Short Guiro</source>
        <translation>Guiro Pendek</translation>
    </message>
    <message>
        <source>Long Guiro</source>
        <translation>Guiro Panjang</translation>
    </message>
    <message>
        <source>Claves</source>
        <translation>Claves</translation>
    </message>
    <message>
        <source>High Wood Block</source>
        <translation>Wood Block Tinggi</translation>
    </message>
    <message>
        <source>Low Wood Block</source>
        <translation>Wood Block Rendah</translation>
    </message>
    <message>
        <source>Mute Cuica</source>
        <translation>Cuica Redam</translation>
    </message>
    <message>
        <source>Open Cuica</source>
        <translation>Cuica Terbuka</translation>
    </message>
    <message>
        <source>Mute Triangle</source>
        <translation>Triangle Redam</translation>
    </message>
    <message>
        <source>Open Triangle</source>
        <translation>Triangle Terbuka</translation>
    </message>
</context>
<context>
    <name>FileDrops</name>
    <message>
        <source>Vemo Piano And Drum takes MIDI files (.mid, .midi, .kar) and SoundFonts (.sf2, .sf3).</source>
        <translation>Vemo Piano And Drum hanya menerima file MIDI (.mid, .midi, .kar) dan SoundFont (.sf2, .sf3).</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <translation>KESALAHAN!</translation>
    </message>
    <message>
        <source>Replace which melody with %1?</source>
        <extracomment>heading of a menu; %1 is the name of the dropped MIDI file</extracomment>
        <translation>Melodi mana yang diganti dengan %1?</translation>
    </message>
    <message>
        <source>Track 1: Mel %1</source>
        <extracomment>&quot;Mel&quot; short for melody: the melody slot of that number</extracomment>
        <translation>Trek 1: Mel %1</translation>
    </message>
</context>
<context>
    <name>Instruments</name>
    <message>
        <source>Acoustic Grand Piano</source>
        <translation>Grand Piano Akustik</translation>
    </message>
    <message>
        <source>Piano</source>
        <translation>Piano</translation>
    </message>
    <message>
        <source>Bright Acoustic Piano</source>
        <translation>Piano Akustik Cerah</translation>
    </message>
    <message>
        <source>Electric Grand Piano</source>
        <translation>Grand Piano Elektrik</translation>
    </message>
    <message>
        <source>Honky-tonk Piano</source>
        <translation>Piano Honky-tonk</translation>
    </message>
    <message>
        <source>Rhodes Piano</source>
        <translation>Rhodes Piano</translation>
    </message>
    <message>
        <source>Chorused Piano</source>
        <translation>Piano Chorus</translation>
    </message>
    <message>
        <source>Harpsichord</source>
        <translation>Harpsikord</translation>
    </message>
    <message>
        <source>Clavinet</source>
        <translation>Clavinet</translation>
    </message>
    <message>
        <source>Chromatic Percussion</source>
        <translation>Perkusi Kromatis</translation>
    </message>
    <message>
        <source>Celesta</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <source>Glockenspiel</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <source>Music Box</source>
        <translation>Kotak Musik</translation>
    </message>
    <message>
        <source>Vibraphone</source>
        <translation>Vibrafon</translation>
    </message>
    <message>
        <source>Marimba</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>Xylophone</source>
        <translation>Xilofon</translation>
    </message>
    <message>
        <source>Tubular Bells</source>
        <translation>Tubular Bells</translation>
    </message>
    <message>
        <source>Dulcimer</source>
        <translation>Dulcimer</translation>
    </message>
    <message>
        <source>Organ</source>
        <translation>Organ</translation>
    </message>
    <message>
        <source>Hammond Organ</source>
        <translation>Organ Hammond</translation>
    </message>
    <message>
        <source>Percussive Organ</source>
        <translation>Organ Perkusif</translation>
    </message>
    <message>
        <source>Rock Organ</source>
        <translation>Organ Rock</translation>
    </message>
    <message>
        <source>Church Organ</source>
        <translation>Organ Gereja</translation>
    </message>
    <message>
        <source>Reed Organ</source>
        <translation>Organ Pompa</translation>
    </message>
    <message>
        <source>Accordian</source>
        <translation>Akordeon</translation>
    </message>
    <message>
        <source>Harmonica</source>
        <translation>Harmonika</translation>
    </message>
    <message>
        <source>Tango Accordian</source>
        <translation>Akordeon Tango</translation>
    </message>
    <message>
        <source>Guitar</source>
        <translation>Gitar</translation>
    </message>
    <message>
        <source>Acoustic Guitar (nylon)</source>
        <translation>Gitar Akustik (nilon)</translation>
    </message>
    <message>
        <source>Acoustic Guitar (steel)</source>
        <translation>Gitar Akustik (steel)</translation>
    </message>
    <message>
        <source>Electric Guitar (jazz)</source>
        <translation>Gitar Elektrik (jazz)</translation>
    </message>
    <message>
        <source>Electric Guitar (clean)</source>
        <translation>Gitar Elektrik (clean)</translation>
    </message>
    <message>
        <source>Electric Guitar (muted)</source>
        <translation>Gitar Elektrik (muted)</translation>
    </message>
    <message>
        <source>Overdriven Guitar</source>
        <translation>Gitar Overdrive</translation>
    </message>
    <message>
        <source>Distortion Guitar</source>
        <translation>Gitar Distorsi</translation>
    </message>
    <message>
        <source>Guitar Harmonics</source>
        <translation>Harmonik Gitar</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bass</translation>
    </message>
    <message>
        <source>Acoustic Bass</source>
        <translation>Bass Akustik</translation>
    </message>
    <message>
        <source>Electric Bass (finger)</source>
        <translation>Bass Elektrik (jari)</translation>
    </message>
    <message>
        <source>Electric Bass (pick)</source>
        <translation>Bass Elektrik (pick)</translation>
    </message>
    <message>
        <source>Fretless Bass</source>
        <translation>Fretless Bass</translation>
    </message>
    <message>
        <source>Slap Bass 1</source>
        <translation>Slap Bass 1</translation>
    </message>
    <message>
        <source>Slap Bass 2</source>
        <translation>Slap Bass 2</translation>
    </message>
    <message>
        <source>Synth Bass 1</source>
        <translation>Synth Bass 1</translation>
    </message>
    <message>
        <source>Synth Bass 2</source>
        <translation>Synth Bass 2</translation>
    </message>
    <message>
        <source>Strings</source>
        <translation>Gesek</translation>
    </message>
    <message>
        <source>Violin</source>
        <translation>Biola</translation>
    </message>
    <message>
        <source>Viola</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>Cello</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>Contrabass</source>
        <translation>Kontrabas</translation>
    </message>
    <message>
        <source>Tremolo Strings</source>
        <translation>Strings Tremolo</translation>
    </message>
    <message>
        <source>Pizzicato Strings</source>
        <translation>Strings Pizzicato</translation>
    </message>
    <message>
        <source>Orchestral Harp</source>
        <translation>Harpa Orkestra</translation>
    </message>
    <message>
        <source>Timpani</source>
        <translation>Timpani</translation>
    </message>
    <message>
        <source>Ensemble</source>
        <translation>Ansambel</translation>
    </message>
    <message>
        <source>String Ensemble 1</source>
        <translation>Ansambel Gesek 1</translation>
    </message>
    <message>
        <source>String Ensemble 2</source>
        <translation>Ansambel Gesek 2</translation>
    </message>
    <message>
        <source>Synth Strings 1</source>
        <translation>Synth Strings 1</translation>
    </message>
    <message>
        <source>Synth Strings 2</source>
        <translation>Synth Strings 2</translation>
    </message>
    <message>
        <source>Choir Aahs</source>
        <translation>Koor Aah</translation>
    </message>
    <message>
        <source>Voice Oohs</source>
        <translation>Vokal Ooh</translation>
    </message>
    <message>
        <source>Synth Voice</source>
        <translation>Synth Voice</translation>
    </message>
    <message>
        <source>Orchestra Hit</source>
        <translation>Orchestra Hit</translation>
    </message>
    <message>
        <source>Brass</source>
        <translation>Brass</translation>
    </message>
    <message>
        <source>Trumpet</source>
        <translation>Trompet</translation>
    </message>
    <message>
        <source>Trombone</source>
        <translation>Trombon</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Muted Trumpet</source>
        <translation>Trompet Sordin</translation>
    </message>
    <message>
        <source>French Horn</source>
        <translation>French Horn</translation>
    </message>
    <message>
        <source>Brass Section</source>
        <translation>Seksi Brass</translation>
    </message>
    <message>
        <source>Synth Brass 1</source>
        <translation>Synth Brass 1</translation>
    </message>
    <message>
        <source>Synth Brass 2</source>
        <translation>Synth Brass 2</translation>
    </message>
    <message>
        <source>Reed</source>
        <translation>Reed</translation>
    </message>
    <message>
        <source>Soprano Sax</source>
        <translation>Sax Sopran</translation>
    </message>
    <message>
        <source>Alto Sax</source>
        <translation>Sax Alto</translation>
    </message>
    <message>
        <source>Tenor Sax</source>
        <translation>Sax Tenor</translation>
    </message>
    <message>
        <source>Baritone Sax</source>
        <translation>Sax Bariton</translation>
    </message>
    <message>
        <source>Oboe</source>
        <translation>Obo</translation>
    </message>
    <message>
        <source>English Horn</source>
        <translation>English Horn</translation>
    </message>
    <message>
        <source>Bassoon</source>
        <translation>Bason</translation>
    </message>
    <message>
        <source>Clarinet</source>
        <translation>Klarinet</translation>
    </message>
    <message>
        <source>Pipe</source>
        <translation>Seruling</translation>
    </message>
    <message>
        <source>Piccolo</source>
        <translation>Pikolo</translation>
    </message>
    <message>
        <source>Flute </source>
        <translation>Flute </translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation>Rekorder</translation>
    </message>
    <message>
        <source>Pan Flute</source>
        <translation>Pan Flute</translation>
    </message>
    <message>
        <source>Bottle Blow</source>
        <translation>Tiupan Botol</translation>
    </message>
    <message>
        <source>Shakuhachi</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>Whistle</source>
        <translation>Siulan</translation>
    </message>
    <message>
        <source>Ocarina</source>
        <translation>Okarina</translation>
    </message>
    <message>
        <source>Synth Lead</source>
        <translation>Synth Lead</translation>
    </message>
    <message>
        <source>Lead 1 (square)</source>
        <translation>Lead 1 (square)</translation>
    </message>
    <message>
        <source>Lead 2 (sawtooth)</source>
        <translation>Lead 2 (sawtooth)</translation>
    </message>
    <message>
        <source>Lead 3 (caliope lead)</source>
        <translation>Lead 3 (calliope)</translation>
    </message>
    <message>
        <source>Lead 4 (chiff lead)</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <source>Lead 5 (charang)</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <source>Lead 6 (voice)</source>
        <translation>Lead 6 (vokal)</translation>
    </message>
    <message>
        <source>Lead 7 (fifths)</source>
        <translation>Lead 7 (kuint)</translation>
    </message>
    <message>
        <source>Lead 8 (brass + lead)</source>
        <translation>Lead 8 (brass + lead)</translation>
    </message>
    <message>
        <source>Synth Pad</source>
        <translation>Synth Pad</translation>
    </message>
    <message>
        <source>Pad 1 (new age)</source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <source>Pad 2 (warm)</source>
        <translation>Pad 2 (hangat)</translation>
    </message>
    <message>
        <source>Pad 3 (polysynth)</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <source>Pad 4 (choir)</source>
        <translation>Pad 4 (koor)</translation>
    </message>
    <message>
        <source>Pad 5 (bowed)</source>
        <translation>Pad 5 (gesek)</translation>
    </message>
    <message>
        <source>Pad 6 (metallic)</source>
        <translation>Pad 6 (metalik)</translation>
    </message>
    <message>
        <source>Pad 7 (halo)</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <source>Pad 8 (sweep)</source>
        <translation>Pad 8 (sweep)</translation>
    </message>
    <message>
        <source>Synth Effects</source>
        <translation>Efek Synth</translation>
    </message>
    <message>
        <source>FX 1 (rain)</source>
        <translation>FX 1 (hujan)</translation>
    </message>
    <message>
        <source>FX 2 (soundtrack)</source>
        <translation>FX 2 (soundtrack)</translation>
    </message>
    <message>
        <source>FX 3 (crystal)</source>
        <translation>FX 3 (kristal)</translation>
    </message>
    <message>
        <source>FX 4 (atmosphere)</source>
        <translation>FX 4 (atmosfer)</translation>
    </message>
    <message>
        <source>FX 5 (brightness)</source>
        <translation>FX 5 (brightness)</translation>
    </message>
    <message>
        <source>FX 6 (goblins)</source>
        <translation>FX 6 (goblin)</translation>
    </message>
    <message>
        <source>FX 7 (echoes)</source>
        <translation>FX 7 (gema)</translation>
    </message>
    <message>
        <source>FX 8 (sci-fi)</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <source>Ethnic</source>
        <translation>Etnik</translation>
    </message>
    <message>
        <source>Sitar</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <source>Banjo</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <source>Shamisen</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <source>Koto</source>
        <translation>Koto</translation>
    </message>
    <message>
        <source>Kalimba</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <source>Bagpipe</source>
        <translation>Bagpipe</translation>
    </message>
    <message>
        <source>Fiddle</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <source>Shanai</source>
        <translation>Shehnai</translation>
    </message>
    <message>
        <source>Percussive</source>
        <translation>Perkusif</translation>
    </message>
    <message>
        <source>Tinkle Bell</source>
        <translation>Lonceng Kecil</translation>
    </message>
    <message>
        <source>Agogo</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <source>Steel Drums</source>
        <translation>Steel Drum</translation>
    </message>
    <message>
        <source>Woodblock</source>
        <translation>Wood Block</translation>
    </message>
    <message>
        <source>Taiko Drum</source>
        <translation>Drum Taiko</translation>
    </message>
    <message>
        <source>Melodic Tom</source>
        <translation>Tom Melodis</translation>
    </message>
    <message>
        <source>Synth Drum</source>
        <translation>Synth Drum</translation>
    </message>
    <message>
        <source>Reverse Cymbal</source>
        <translation>Simbal Reverse</translation>
    </message>
    <message>
        <source>Sound Effects</source>
        <translation>Efek Suara</translation>
    </message>
    <message>
        <source>Guitar Fret Noise</source>
        <translation>Derit Fret Gitar</translation>
    </message>
    <message>
        <source>Breath Noise</source>
        <translation>Suara Napas</translation>
    </message>
    <message>
        <source>Seashore</source>
        <translation>Debur Ombak</translation>
    </message>
    <message>
        <source>Bird Tweet</source>
        <translation>Kicau Burung</translation>
    </message>
    <message>
        <source>Telephone Ring</source>
        <translation>Dering Telepon</translation>
    </message>
    <message>
        <source>Helicopter</source>
        <translation>Helikopter</translation>
    </message>
    <message>
        <source>Applause</source>
        <translation>Aplaus</translation>
    </message>
    <message>
        <source>Gunshot</source>
        <translation>Tembakan</translation>
    </message>
</context>
<context>
    <name>MelodyExchange</name>
    <message>
        <source>%1 holds no melody</source>
        <extracomment>%1 names a melody slot (&quot;Track 1, Mel 3&quot;)</extracomment>
        <translation>%1 tidak berisi melodi</translation>
    </message>
    <message>
        <source>Track %1, Mel %2</source>
        <extracomment>a melody slot: %1 the track (1 or 2), %2 the slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>Trek %1, Mel %2</translation>
    </message>
    <message numerus="yes">
        <source>%n note, %1 s</source>
        <extracomment>the size of a melody: one note and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n not, %1 s</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n notes, %1 s</source>
        <extracomment>the size of a melody: how many notes and how many seconds one loop lasts (&quot;8.4&quot;)</extracomment>
        <translation>
            <numerusform>%n not, %1 s</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 could not be made into a MIDI file</source>
        <translation>%1 tidak dapat dijadikan file MIDI</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>tidak dapat menulis %1: %2</translation>
    </message>
    <message>
        <source>cannot read %1: there is no such file</source>
        <translation>tidak dapat membaca %1: file tidak ada</translation>
    </message>
    <message>
        <source>cannot read %1: it is not a file</source>
        <translation>tidak dapat membaca %1: itu bukan file</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB: it is no MIDI file of a melody</source>
        <translation>%1 lebih besar dari %2 MB: itu bukan file MIDI sebuah melodi</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>tidak dapat membaca %1: %2</translation>
    </message>
    <message>
        <source>not a MIDI file</source>
        <translation>bukan file MIDI</translation>
    </message>
    <message>
        <source>cannot write %1 for %2: %3</source>
        <translation>tidak dapat menulis %1 untuk %2: %3</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>adalah folder</translation>
    </message>
    <message>
        <source>no SoundFont to render with: install fluid-soundfont-gm, or name one as &quot;SoundFont&quot; in the &quot;MIDI OUT&quot; section of Vemo.cfg</source>
        <extracomment>keep the package name, &quot;SoundFont&quot;, &quot;MIDI OUT&quot; and Vemo.cfg as they are: they name a key, a section and a file</extracomment>
        <translation>tidak ada SoundFont untuk merender: pasang fluid-soundfont-gm, atau tuliskan satu sebagai &quot;SoundFont&quot; di bagian &quot;MIDI OUT&quot; pada Vemo.cfg</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg does not exist</source>
        <translation>SoundFont %1 yang disebut di Vemo.cfg tidak ada</translation>
    </message>
    <message>
        <source>the SoundFont %1 named in Vemo.cfg cannot be read</source>
        <translation>SoundFont %1 yang disebut di Vemo.cfg tidak dapat dibaca</translation>
    </message>
    <message>
        <source>no melody to render</source>
        <translation>tidak ada melodi untuk dirender</translation>
    </message>
    <message>
        <source>cannot render %1: %2</source>
        <translation>tidak dapat merender %1: %2</translation>
    </message>
</context>
<context>
    <name>MelodyLanes</name>
    <message>
        <source>Drum note %1</source>
        <translation>Not drum %1</translation>
    </message>
    <message>
        <source>%1, velocity %2, at %3 s</source>
        <extracomment>a struck note: %1 its sound or note name, %3 the seconds from the melody&apos;s start</extracomment>
        <translation>%1, velocity %2, pada %3 s</translation>
    </message>
    <message>
        <source>%1, velocity %2, %3 s to %4 s</source>
        <extracomment>a held note: %1 its note name, %3 and %4 the seconds it starts and ends at</extracomment>
        <translation>%1, velocity %2, %3 s sampai %4 s</translation>
    </message>
    <message>
        <source>Seconds</source>
        <extracomment>heading of the time ruler; fits about 60 pixels</extracomment>
        <translation>Detik</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>seconds on the time ruler</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Recording   %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the seconds recorded so far, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Trek %1   Mel %2   Merekam   %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   (empty)   Tempo %3 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the track&apos;s milliseconds a step</extracomment>
        <translation>Trek %1   Mel %2   (kosong)   Tempo %3 ms</translation>
    </message>
    <message>
        <source>Track %1   Mel %2   Length %3 s   Tempo %4 ms</source>
        <extracomment>a lane&apos;s heading: %1 the track, %2 its melody slot (&quot;Mel&quot; short for melody), %3 the melody&apos;s seconds, %4 the track&apos;s milliseconds a step</extracomment>
        <translation>Trek %1   Mel %2   Durasi %3 s   Tempo %4 ms</translation>
    </message>
    <message>
        <source>No melody recorded in this slot</source>
        <translation>Belum ada melodi yang direkam di slot ini</translation>
    </message>
</context>
<context>
    <name>MelodyMenus</name>
    <message>
        <source>ERROR!</source>
        <translation>KESALAHAN!</translation>
    </message>
    <message>
        <source>Track %1: Mel %2</source>
        <extracomment>a melody slot in a menu; &quot;Mel&quot; short for melody</extracomment>
        <translation>Trek %1: Mel %2</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 sudah ada.
Apakah Anda ingin menggantinya?</translation>
    </message>
    <message>
        <source>Export Melody…</source>
        <translation>Ekspor Melodi…</translation>
    </message>
    <message>
        <source>Import Melody…</source>
        <translation>Impor Melodi…</translation>
    </message>
    <message>
        <source>Render Melody To Wave…</source>
        <translation>Render Melodi ke Wave…</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Urungkan Take Terakhir</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Ulangi</translation>
    </message>
    <message>
        <source>%1: back to the melody it held before</source>
        <translation>%1: kembali ke melodi sebelumnya</translation>
    </message>
    <message>
        <source>%1: the newer melody again</source>
        <translation>%1: kembali ke melodi yang lebih baru</translation>
    </message>
    <message>
        <source>Both tracks (%1 + %2)</source>
        <translation>Kedua trek (%1 + %2)</translation>
    </message>
    <message>
        <source>%1 holds no melody.</source>
        <translation>%1 tidak berisi melodi.</translation>
    </message>
    <message>
        <source>Export Melody</source>
        <translation>Ekspor Melodi</translation>
    </message>
    <message>
        <source>MIDI File (*.mid)</source>
        <translation>File MIDI (*.mid)</translation>
    </message>
    <message>
        <source>%1 was exported to %2 (%3).</source>
        <translation>%1 telah diekspor ke %2 (%3).</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Import Melody</source>
        <translation>Impor Melodi</translation>
    </message>
    <message>
        <source>MIDI Files (*.mid *.midi *.smf *.kar);;All Files (*)</source>
        <translation>File MIDI (*.mid *.midi *.smf *.kar);;Semua File (*)</translation>
    </message>
    <message>
        <source>Track %1 is recording: stop it before importing a melody.</source>
        <translation>Trek %1 sedang merekam: hentikan dulu sebelum mengimpor melodi.</translation>
    </message>
    <message>
        <source>%1 holds a melody.
Do you want to replace it with %2?</source>
        <translation>%1 sudah berisi melodi.
Apakah Anda ingin menggantinya dengan %2?</translation>
    </message>
    <message>
        <source>%1 now holds %2 (%3).</source>
        <translation>%1 kini berisi %2 (%3).</translation>
    </message>
    <message>
        <source>Render Melody To Wave</source>
        <translation>Render Melodi ke Wave</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>File Wave (*.wav)</translation>
    </message>
    <message>
        <source>Rendering %1 to %2…</source>
        <translation>Merender %1 ke %2…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>%1 was rendered to %2 (%3 s of sound in %4 s).</source>
        <translation>%1 telah dirender ke %2 (%3 s suara dalam %4 s).</translation>
    </message>
</context>
<context>
    <name>MelodyView</name>
    <message>
        <source>Melody View</source>
        <translation>Tampilan Melodi</translation>
    </message>
    <message>
        <source>Wheel: scroll   Ctrl+Wheel: zoom   Home: whole melody</source>
        <extracomment>how the mouse wheel and the keys move the view; key names such as Ctrl and Home as a keyboard shows them</extracomment>
        <translation>Roda: gulir   Ctrl+Roda: zoom   Home: seluruh melodi</translation>
    </message>
    <message>
        <source>Undo Last Take</source>
        <translation>Urungkan Take Terakhir</translation>
    </message>
    <message>
        <source>Redo</source>
        <extracomment>brings back the take that Undo Last Take took away</extracomment>
        <translation>Ulangi</translation>
    </message>
</context>
<context>
    <name>MidiDrum</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>Tidak Ada Port MIDI / Kartu Suara</translation>
    </message>
    <message>
        <source>Resource Has Been Used</source>
        <translation>Sumber Daya Sedang Dipakai</translation>
    </message>
    <message>
        <source>Unsupported Midi Port </source>
        <translation>Port MIDI Tidak Didukung </translation>
    </message>
    <message>
        <source>Wrong Parameter!</source>
        <translation>Parameter Salah!</translation>
    </message>
    <message>
        <source>Memory Cannot Be Allocated !</source>
        <translation>Memori Tidak Dapat Dialokasikan !</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>KESALAHAN</translation>
    </message>
    <message>
        <source>Midi Note Send Error, Please Check Power!!</source>
        <translation>Gagal Mengirim Not MIDI, Silakan Periksa Power!!</translation>
    </message>
</context>
<context>
    <name>OfflineRender</name>
    <message>
        <source>the rendered sound could not be written</source>
        <translation>suara hasil render tidak dapat ditulis</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>Look in:</source>
        <translation>Lihat di:</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>&amp;Nama file:</translation>
    </message>
    <message>
        <source>Files of type:</source>
        <translation>Jenis file:</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Buka</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Simpan</translation>
    </message>
    <message>
        <source>&amp;Choose</source>
        <translation>&amp;Pilih</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Buka</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Simpan Sebagai</translation>
    </message>
    <message>
        <source>Find Directory</source>
        <translation>Pilih Folder</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Kembali</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Maju</translation>
    </message>
    <message>
        <source>Parent Directory</source>
        <translation>Folder Induk</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>Buat Folder Baru</translation>
    </message>
    <message>
        <source>List View</source>
        <translation>Tampilan Daftar</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>Tampilan Rinci</translation>
    </message>
    <message>
        <source>Go back</source>
        <translation>Kembali ke folder sebelumnya</translation>
    </message>
    <message>
        <source>Go forward</source>
        <translation>Maju ke folder berikutnya</translation>
    </message>
    <message>
        <source>Go to the parent directory</source>
        <translation>Ke folder induk</translation>
    </message>
    <message>
        <source>Create a New Folder</source>
        <translation>Buat folder baru</translation>
    </message>
    <message>
        <source>Change to list view mode</source>
        <translation>Tampilkan sebagai daftar</translation>
    </message>
    <message>
        <source>Change to detail view mode</source>
        <translation>Tampilkan dengan rincian</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Ganti Nama</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Hapus</translation>
    </message>
    <message>
        <source>Show &amp;hidden files</source>
        <translation>Tampilkan file &amp;tersembunyi</translation>
    </message>
    <message>
        <source>&amp;New Folder</source>
        <translation>Folder &amp;Baru</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Folder Baru</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Semua File (*)</translation>
    </message>
    <message>
        <source>Recent Places</source>
        <translation>Tempat Terkini</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Bilah samping</translation>
    </message>
    <message>
        <source>List of places and bookmarks</source>
        <translation>Daftar tempat dan markah</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
File tidak ditemukan.
Pastikan nama file sudah benar.</translation>
    </message>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Folder tidak ditemukan.
Pastikan nama folder sudah benar.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Yakin ingin menghapus &apos;%1&apos;?</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is write protected.
Do you want to delete it anyway?</source>
        <translation>&apos;%1&apos; dilindungi dari penulisan.
Tetap hapus?</translation>
    </message>
    <message>
        <source>Could not delete directory.</source>
        <translation>Folder tidak dapat dihapus.</translation>
    </message>
</context>
<context>
    <name>QFileSystemModel</name>
    <message>
        <source>Name</source>
        <translation>Nama</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Ukuran</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>Date Modified</source>
        <translation>Tanggal Diubah</translation>
    </message>
    <message>
        <source>My Computer</source>
        <translation>Komputer Saya</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Komputer</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ya</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Tidak</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Buka</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>There&apos;s No Midi Port / Souncard</source>
        <translation>Tidak Ada Port MIDI / Kartu Suara</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>KESALAHAN</translation>
    </message>
    <message>
        <source>Please Turn On The Power First!</source>
        <translation>Silakan Nyalakan Power Terlebih Dahulu!</translation>
    </message>
    <message>
        <source>Error</source>
        <extracomment>the title of a message box</extracomment>
        <translation>Kesalahan</translation>
    </message>
    <message>
        <source>SoundFont %1: not a SoundFont</source>
        <translation>SoundFont %1: bukan SoundFont</translation>
    </message>
    <message>
        <source>The SoundFont could not be loaded; the one in use plays on.

%1</source>
        <translation>SoundFont tidak dapat dimuat; SoundFont yang sedang dipakai tetap berbunyi.

%1</translation>
    </message>
</context>
<context>
    <name>Smf</name>
    <message>
        <source>a data byte where an event&apos;s status should be, with no earlier status to repeat (running status)</source>
        <translation>ada byte data di tempat yang seharusnya berisi status event, tanpa status sebelumnya yang bisa diulang (running status)</translation>
    </message>
    <message>
        <source>a tempo event that is not a tempo (%1 bytes, 3 of them non-zero expected)</source>
        <translation>event tempo yang bukan tempo (%1 byte, seharusnya 3 byte yang tidak semuanya nol)</translation>
    </message>
    <message>
        <source>status 0x%1, which has no place in a MIDI file</source>
        <translation>status 0x%1, yang tidak semestinya ada di file MIDI</translation>
    </message>
    <message>
        <source>a data byte above 127 inside a channel message</source>
        <translation>byte data di atas 127 di dalam pesan kanal</translation>
    </message>
    <message>
        <source>a number longer than 4 bytes</source>
        <translation>angka yang lebih panjang dari 4 byte</translation>
    </message>
    <message>
        <source>broken track %1 at byte %2: %3</source>
        <translation>trek %1 rusak pada byte %2: %3</translation>
    </message>
    <message>
        <source>truncated track %1: the event at byte %2 runs past the end of its track</source>
        <translation>trek %1 terpotong: event pada byte %2 melewati akhir treknya</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>file kosong</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB; no MIDI file a melody can hold is that large</source>
        <translation>file lebih besar dari %1 MB; tidak ada file MIDI untuk melodi yang sebesar itu</translation>
    </message>
    <message>
        <source>not a Standard MIDI File: it does not start with an &quot;MThd&quot; header</source>
        <translation>bukan Standard MIDI File: file tidak diawali header &quot;MThd&quot;</translation>
    </message>
    <message>
        <source>broken header: it is %1 bytes long, at least 6 expected</source>
        <translation>header rusak: panjangnya %1 byte, seharusnya minimal 6</translation>
    </message>
    <message>
        <source>truncated header: it claims %1 bytes, the file holds %2 after it</source>
        <translation>header terpotong: header menyebut %1 byte, tetapi file hanya berisi %2 setelahnya</translation>
    </message>
    <message>
        <source>a MIDI file of type 2 (independent patterns) cannot be imported; only types 0 and 1 can</source>
        <translation>file MIDI tipe 2 (pola-pola terpisah) tidak dapat diimpor; hanya tipe 0 dan 1 yang bisa</translation>
    </message>
    <message>
        <source>unknown MIDI file type %1; only types 0 and 1 can be imported</source>
        <translation>tipe file MIDI %1 tidak dikenal; hanya tipe 0 dan 1 yang dapat diimpor</translation>
    </message>
    <message>
        <source>broken header: the file holds no tracks</source>
        <translation>header rusak: file tidak berisi trek</translation>
    </message>
    <message>
        <source>broken header: %1 frames a second is not a SMPTE time code (24, 25, 29.97 or 30)</source>
        <translation>header rusak: %1 frame per detik bukan time code SMPTE (24, 25, 29.97 atau 30)</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a frame</source>
        <translation>header rusak: division 0 tick per frame</translation>
    </message>
    <message>
        <source>broken header: a division of 0 ticks a quarter note</source>
        <translation>header rusak: division 0 tick per not seperempat</translation>
    </message>
    <message>
        <source>truncated: a chunk header at byte %1 is cut off</source>
        <translation>terpotong: header chunk pada byte %1 tidak lengkap</translation>
    </message>
    <message>
        <source>truncated: the track %1 at byte %2 claims %3 bytes, only %4 are left</source>
        <translation>terpotong: trek %1 pada byte %2 menyebut %3 byte, hanya tersisa %4</translation>
    </message>
    <message>
        <source>truncated: the chunk at byte %1 claims %2 bytes, only %3 are left</source>
        <translation>terpotong: chunk pada byte %1 menyebut %2 byte, hanya tersisa %3</translation>
    </message>
    <message>
        <source>truncated: the header announces %1 tracks, the file holds %2</source>
        <translation>terpotong: header menyebut %1 trek, file hanya berisi %2</translation>
    </message>
    <message>
        <source>all its notes come after %1, and a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>semua notnya berada setelah %1, sedangkan melodi paling lama 54 menit 36,7 detik</translation>
    </message>
    <message>
        <source>the file holds no notes or program changes a melody can carry (of a piano channel or the drum channel 10)</source>
        <translation>file tidak berisi not atau program change yang dapat dimuat melodi (dari kanal piano atau kanal drum 10)</translation>
    </message>
    <message>
        <source>left out the notes of channels %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <extracomment>%1 is a list of channel numbers (&quot;3, 4&quot;), %2 the number of the piano channel kept</extracomment>
        <translation>not pada kanal %1 dilewati: melodi hanya memuat satu kanal piano (di sini kanal %2) dan drum</translation>
    </message>
    <message>
        <source>left out the notes of channel %1: a melody carries one piano channel (channel %2 here) and the drums</source>
        <translation>not pada kanal %1 dilewati: melodi hanya memuat satu kanal piano (di sini kanal %2) dan drum</translation>
    </message>
    <message>
        <source>left out %1 controller, pitch bend and pressure messages: a melody carries notes and program changes</source>
        <translation>%1 pesan controller, pitch bend, dan pressure dilewati: melodi hanya memuat not dan program change</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most %2 events</source>
        <translation>dipotong pada %1: melodi memuat paling banyak %2 event</translation>
    </message>
    <message>
        <source>cut at %1: a melody holds at most 54 minutes 36.7 seconds</source>
        <translation>dipotong pada %1: melodi paling lama 54 menit 36,7 detik</translation>
    </message>
</context>
<context>
    <name>TrackMachine</name>
    <message>
        <source>Melody Cannot Be Saved To %1</source>
        <translation>Melodi Tidak Dapat Disimpan ke %1</translation>
    </message>
    <message>
        <source>ERROR</source>
        <extracomment>the title of a message box</extracomment>
        <translation>KESALAHAN</translation>
    </message>
    <message>
        <source>The Recording Interrupted When The Program Last Ended Was Saved In Track %1, Mel %2.</source>
        <extracomment>%1 is the track (1 or 2), %2 the melody slot (1 to 5); &quot;Mel&quot; is the short word for a melody slot</extracomment>
        <translation>Rekaman yang Terputus Saat Program Terakhir Ditutup Telah Disimpan di Trek %1, Mel %2.</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that tells something</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Number Of Events And Was Stopped And Saved.</source>
        <translation>Rekaman Telah Mencapai Jumlah Event Maksimum, lalu Dihentikan dan Disimpan.</translation>
    </message>
    <message>
        <source>The Recording Has Reached Its Maximum Length (54 Min 36 Sec) And Was Stopped And Saved.</source>
        <translation>Rekaman Telah Mencapai Durasi Maksimum (54 Mnt 36 Dtk), lalu Dihentikan dan Disimpan.</translation>
    </message>
</context>
<context>
    <name>WaveDevice</name>
    <message>
        <source>No error</source>
        <translation>Tidak ada kesalahan</translation>
    </message>
    <message>
        <source>Unknown command</source>
        <translation>Perintah tidak dikenal</translation>
    </message>
    <message>
        <source>Device is not open</source>
        <translation>Perangkat tidak terbuka</translation>
    </message>
    <message>
        <source>Device is already open</source>
        <translation>Perangkat sudah terbuka</translation>
    </message>
    <message>
        <source>Bad command parameter</source>
        <translation>Parameter perintah salah</translation>
    </message>
    <message>
        <source>No recording device</source>
        <translation>Tidak ada perangkat perekam</translation>
    </message>
    <message>
        <source>No playback device</source>
        <translation>Tidak ada perangkat pemutar</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>File tidak ditemukan</translation>
    </message>
    <message>
        <source>Cannot read wave file</source>
        <translation>Tidak dapat membaca file wave</translation>
    </message>
    <message>
        <source>Cannot write file</source>
        <translation>Tidak dapat menulis file</translation>
    </message>
    <message>
        <source>Cannot write temporary file</source>
        <translation>Tidak dapat menulis file sementara</translation>
    </message>
    <message>
        <source>Unsupported wave format</source>
        <translation>Format wave tidak didukung</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>Nama file belum diisi</translation>
    </message>
    <message>
        <source>Not a recording device</source>
        <translation>Bukan perangkat perekam</translation>
    </message>
    <message>
        <source>Not a playback device</source>
        <translation>Bukan perangkat pemutar</translation>
    </message>
    <message>
        <source>Stop the device first</source>
        <translation>Hentikan perangkat terlebih dahulu</translation>
    </message>
    <message>
        <source>Recording device was lost</source>
        <translation>Perangkat perekam terputus</translation>
    </message>
    <message>
        <source>No sound came from the source</source>
        <translation>Tidak ada suara dari sumber</translation>
    </message>
    <message>
        <source>Sound was lost from the take</source>
        <translation>Sebagian suara hilang dari take</translation>
    </message>
    <message>
        <source>Unknown wave device error</source>
        <translation>Kesalahan perangkat wave tidak dikenal</translation>
    </message>
</context>
<context>
    <name>WaveFileWriter</name>
    <message>
        <source>already open</source>
        <translation>sudah terbuka</translation>
    </message>
    <message>
        <source>only 16-bit PCM can be written</source>
        <translation>hanya PCM 16-bit yang dapat ditulis</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>adalah folder</translation>
    </message>
    <message>
        <source>%1: not open</source>
        <translation>%1: tidak terbuka</translation>
    </message>
    <message>
        <source>not open</source>
        <translation>tidak terbuka</translation>
    </message>
    <message>
        <source>not a WAVE file</source>
        <translation>bukan file WAVE</translation>
    </message>
    <message>
        <source>no sound format before the sound</source>
        <translation>tidak ada format suara sebelum data suara</translation>
    </message>
    <message>
        <source>too long for a WAVE file</source>
        <translation>terlalu panjang untuk file WAVE</translation>
    </message>
    <message>
        <source>no sound in the file</source>
        <translation>tidak ada suara di dalam file</translation>
    </message>
</context>
<context>
    <name>WaveRecProc</name>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>KESALAHAN!</translation>
    </message>
</context>
<context>
    <name>WaveRecorder</name>
    <message>
        <source>Play</source>
        <translation>Putar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Rekam</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message>
        <source>Play wave</source>
        <translation>Putar wave</translation>
    </message>
    <message>
        <source>Plays the recorded sound</source>
        <translation>Memutar suara hasil rekaman</translation>
    </message>
    <message>
        <source>Stop wave</source>
        <translation>Stop wave</translation>
    </message>
    <message>
        <source>Stops playing or recording</source>
        <translation>Menghentikan pemutaran atau perekaman</translation>
    </message>
    <message>
        <source>Record wave</source>
        <translation>Rekam wave</translation>
    </message>
    <message>
        <source>Records the sound</source>
        <translation>Merekam suara</translation>
    </message>
    <message>
        <source>Save wave</source>
        <translation>Simpan wave</translation>
    </message>
    <message>
        <source>Saves the recording as a WAVE file</source>
        <translation>Menyimpan rekaman sebagai file WAVE</translation>
    </message>
    <message>
        <source>Wave recorder status</source>
        <translation>Status perekam wave</translation>
    </message>
</context>
<context>
    <name>WaveStatus</name>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Length : %2:%3</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break): %1 the kilobytes recorded, %2:%3 minutes and seconds</extracomment>
        <translation>Terekam : %1 KB<byte value="xd"/>
Durasi : %2:%3</translation>
    </message>
    <message>
        <source>Peak: silence</source>
        <extracomment>the loudest sample of a wave take that holds no sound</extracomment>
        <translation>Puncak: senyap</translation>
    </message>
    <message>
        <source>Peak %1 dBFS</source>
        <extracomment>the loudest sample of a wave take, %1 in dB below full scale (&quot;-6.0&quot;)</extracomment>
        <translation>Puncak %1 dBFS</translation>
    </message>
    <message>
        <source>Peak %1 dBFS, clipped</source>
        <extracomment>%1 is the level in dB below full scale (&quot;0.0&quot;); &quot;clipped&quot;: the take reached full scale and was cut off there</extracomment>
        <translation>Puncak %1 dBFS, clipping</translation>
    </message>
    <message>
        <source>%1 dBFS</source>
        <extracomment>the shortest form of &quot;Peak %1 dBFS&quot;, for a narrow display</extracomment>
        <translation>%1 dBFS</translation>
    </message>
</context>
<context>
    <name>WaveTake</name>
    <message>
        <source>Save Current Recorded Music</source>
        <translation>Simpan Musik Hasil Rekaman Ini</translation>
    </message>
    <message>
        <source>ERROR!</source>
        <extracomment>the title of the wave recorder&apos;s error box</extracomment>
        <translation>KESALAHAN!</translation>
    </message>
    <message>
        <source>No private temporary folder</source>
        <translation>Tidak ada folder sementara pribadi</translation>
    </message>
    <message>
        <source>New Record?, No To Save / Yes For New Record</source>
        <translation>Rekam Baru?, Tidak untuk Menyimpan / Ya untuk Rekam Baru</translation>
    </message>
    <message>
        <source>Info</source>
        <extracomment>the title of a message box that asks something</extracomment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Cannot delete the old take</source>
        <translation>Tidak dapat menghapus take lama</translation>
    </message>
    <message>
        <source>Recorded : %1 KB<byte value="xd"/>
Finishing the take %2 s</source>
        <extracomment>the wave recorder&apos;s two-line display (keep the line break) while Stop waits for the end of the take: %1 the kilobytes recorded, %2 the seconds waited so far (&quot;1.5&quot;)</extracomment>
        <translation>Terekam : %1 KB<byte value="xd"/>
Menyelesaikan take %2 s</translation>
    </message>
    <message>
        <source>Wave File(*.wav)|*.wav</source>
        <extracomment>a file type in the save dialog: translate the words before &quot;(&quot;, keep &quot;(*.wav)|*.wav&quot; as it is</extracomment>
        <translation>File Wave(*.wav)|*.wav</translation>
    </message>
    <message>
        <source>Cannot read the recorded take</source>
        <translation>Tidak dapat membaca take hasil rekaman</translation>
    </message>
    <message>
        <source>The recorded take is missing</source>
        <translation>Take hasil rekaman tidak ditemukan</translation>
    </message>
    <message>
        <source>Cannot write file
%1: %2</source>
        <translation>Tidak dapat menulis file
%1: %2</translation>
    </message>
    <message>
        <source>A take recorded until %1 was kept from an earlier run.
</source>
        <translation>Sebuah take yang direkam hingga %1 masih tersimpan dari sesi sebelumnya.
</translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>Version %1.%2</source>
        <translation>Versi %1.%2</translation>
    </message>
    <message>
        <source>Vemo Piano And Drum is a small music program for the desktop. It puts a piano of 37 keys and a kit of 16 drum pads on the screen, and both sound at once through the built-in General MIDI synthesizer.

Play the piano with the mouse or the computer keyboard, pick any of the 128 General MIDI instruments, and set the octave, the transposition, the volume and the reverb to taste. Play the drums with the mouse, the keyboard or a joystick, and give every pad the percussion sound you like.

Two melody tracks record what you play, keep five melodies each and play them back in a loop at the tempo you choose, so you can play along with yourself. The wave recorder captures the sound input and saves it as a WAVE file.

Switch the power ON first, then play. Press F1 at any time to come back to this window; a right click on the piano opens the menu with the shortcut list and the drum key settings.

Vemo Piano And Drum is free to use and to share, and it stays free. Questions, ideas, drum sets of your own and bug reports are all welcome at:        
vemo.pianodrum@example.org</source>
        <extracomment>the About window&apos;s description; keep the mail address at its end as it is</extracomment>
        <translation>Vemo Piano And Drum adalah program musik kecil untuk desktop. Program ini menampilkan piano 37 tuts dan satu set drum berisi 16 pad di layar, dan keduanya bisa berbunyi bersamaan melalui synthesizer General MIDI bawaan.

Mainkan piano dengan mouse atau keyboard komputer, pilih salah satu dari 128 instrumen General MIDI, lalu atur oktaf, transpos, volume, dan reverb sesuai selera. Mainkan drum dengan mouse, keyboard, atau joystick, dan berikan setiap pad suara perkusi yang Anda suka.

Dua trek melodi merekam permainan Anda, masing-masing menyimpan lima melodi dan memutarnya kembali secara berulang (loop) pada tempo pilihan Anda, sehingga Anda bisa bermain bersama permainan Anda sendiri. Perekam wave menangkap suara dari input dan menyimpannya sebagai file WAVE.

Nyalakan power (ON) terlebih dahulu, lalu mainkan. Tekan F1 kapan saja untuk kembali ke jendela ini; klik kanan pada piano membuka menu berisi daftar tombol pintas dan pengaturan tombol drum.

Vemo Piano And Drum gratis untuk dipakai dan dibagikan, dan akan tetap gratis. Pertanyaan, ide, set drum buatan Anda sendiri, dan laporan bug sangat kami nantikan di:        
vemo.pianodrum@example.org</translation>
    </message>
    <message>
        <source>Vemo Piano And Drum - Read Me First

1. Switch the power ON. Until then the piano, the drums, the recorders and the
   shortcut keys stay silent; the right-click menu still works.
2. Play the piano with the mouse or with the letters shown on the keys (switch
   the key letters on to see them). Shift and Control move the octave.
3. Play the drums with the mouse, their keys or a joystick. The menu item
   Set Drum Keys gives each pad its sound and its key or joystick button.
4. Pick the instrument with the button in the Sound Instrument frame, or F12.
5. Each melody track keeps five melodies. Record with the track&apos;s record button, play
   them back in a loop, and set the tempo with the slider beside the track.
6. The wave recorder records the sound input. Choose the monitor of your
   speakers as the input in the sound settings to record what the program
   plays, then save the take as a WAVE file.

Your settings (Vemo.cfg) and melodies (AutoRec0 to AutoRec24) are kept in the
program&apos;s folder, or in ~/.config/vemo-piano when that folder is read-only.</source>
        <extracomment>the ReadMe text, shown as plain text with its line breaks; keep Vemo.cfg, AutoRec0, AutoRec24 and ~/.config/vemo-piano as they are</extracomment>
        <translation>Vemo Piano And Drum - Baca Ini Dulu

1. Nyalakan power (ON). Sebelum itu piano, drum, perekam, dan tombol pintas
   tidak berbunyi; menu klik kanan tetap bisa dipakai.
2. Mainkan piano dengan mouse atau dengan huruf yang tertera pada tuts (nyalakan
   tombol Huruf untuk melihatnya). Shift dan Control menggeser oktaf.
3. Mainkan drum dengan mouse, tombolnya, atau joystick. Item menu Atur Tombol Drum
   menentukan suara setiap pad beserta tombol keyboard atau tombol joystick-nya.
4. Pilih instrumen dengan tombol di bingkai Suara Instrumen, atau dengan F12.
5. Setiap trek melodi menyimpan lima melodi. Rekam dengan tombol rekam trek,
   putar kembali secara berulang (loop), dan atur tempo dengan slider di samping trek.
6. Perekam wave merekam suara dari input. Pilih monitor speaker Anda sebagai
   input di pengaturan suara untuk merekam apa yang dimainkan program,
   lalu simpan take tersebut sebagai file WAVE.

Pengaturan Anda (Vemo.cfg) dan melodi (AutoRec0 sampai AutoRec24) disimpan di
folder program, atau di ~/.config/vemo-piano bila folder tersebut hanya bisa dibaca.</translation>
    </message>
    <message>
        <source>About Me</source>
        <translation>Tentang Program</translation>
    </message>
    <message>
        <source>Click Here To Donate</source>
        <translation>Klik di Sini untuk Berdonasi</translation>
    </message>
    <message>
        <source>Support Register</source>
        <extracomment>the support button&apos;s caption, under its star; fits 120 pixels</extracomment>
        <translation>Daftar Dukungan</translation>
    </message>
    <message>
        <source>Support Vemo Piano And Drum: visit its web page to follow, share and help it grow</source>
        <translation>Dukung Vemo Piano And Drum: kunjungi halaman webnya untuk mengikuti, membagikan, dan membantunya berkembang</translation>
    </message>
    <message>
        <source>ReadMe First</source>
        <translation>Baca Ini Dulu</translation>
    </message>
    <message>
        <source>Check Fo An Update At :</source>
        <extracomment>spelt so on purpose; followed by the web address below it</extracomment>
        <translation>Cek Pembaruan di :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Donasi</translation>
    </message>
    <message>
        <source>Opens the ReadMe page</source>
        <translation>Membuka halaman Baca Ini Dulu</translation>
    </message>
    <message>
        <source>Opens %1</source>
        <extracomment>%1 is the web address</extracomment>
        <translation>Membuka %1</translation>
    </message>
    <message>
        <source>Update page</source>
        <translation>Halaman pembaruan</translation>
    </message>
    <message>
        <source>Writes a mail</source>
        <translation>Menulis email</translation>
    </message>
    <message>
        <source>No program on this desktop could open the page. It is at:
%1</source>
        <translation>Tidak ada program di desktop ini yang dapat membuka halaman tersebut. Alamatnya:
%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>frmInfo</name>
    <message>
        <source>Shortcut Key  &amp; Info</source>
        <translation>Tombol Pintas  &amp; Info</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tutup</translation>
    </message>
    <message>
        <source>Shortcut keys and tips</source>
        <translation>Tombol pintas dan tips</translation>
    </message>
    <message>
        <source>Player Shortcuts Key</source>
        <translation>Tombol Pintas Pemain</translation>
    </message>
    <message>
        <source>INCREASE 1 OKTAVE</source>
        <extracomment>the shortcut list&apos;s actions say &quot;OKTAVE&quot; on purpose, and &quot;REC1&quot;/&quot;REC2&quot; for the two melody tracks</extracomment>
        <translation>NAIK 1 OKTAF</translation>
    </message>
    <message>
        <source>DECREASE 1 OKTAVE</source>
        <translation>TURUN 1 OKTAF</translation>
    </message>
    <message>
        <source>ABOUT ME</source>
        <translation>TENTANG PROGRAM</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC1</source>
        <translation>GANTI MELODI REC1</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC1</source>
        <translation>PUTAR/STOP MELODI REC1</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC1</source>
        <translation>REKAM/STOP MELODI REC1</translation>
    </message>
    <message>
        <source>CHANGE MELODY REC2</source>
        <translation>GANTI MELODI REC2</translation>
    </message>
    <message>
        <source>PLAY/STOP MELODY REC2</source>
        <translation>PUTAR/STOP MELODI REC2</translation>
    </message>
    <message>
        <source>RECORD/STOP MELODY REC2</source>
        <translation>REKAM/STOP MELODI REC2</translation>
    </message>
    <message>
        <source>PLAY WAVE</source>
        <translation>PUTAR WAVE</translation>
    </message>
    <message>
        <source>RECORD WAVE</source>
        <translation>REKAM WAVE</translation>
    </message>
    <message>
        <source>STOP PLAY/RECORD WAVE</source>
        <translation>STOP PUTAR/REKAM WAVE</translation>
    </message>
    <message>
        <source>SAVE WAVE</source>
        <translation>SIMPAN WAVE</translation>
    </message>
    <message>
        <source>CHANGE INSTRUMENT</source>
        <translation>GANTI INSTRUMEN</translation>
    </message>
    <message>
        <source>Tips And Info :</source>
        <translation>Tips dan Info :</translation>
    </message>
    <message>
        <source>1. Auto Rec Can Record From The Other Player, But The Instrument Refer To The Main Piano. The Output 4 Chanel Max With Wav Format</source>
        <translation>1. Auto Rec dapat merekam dari pemain lain, tetapi instrumennya mengikuti piano utama. Output maksimal 4 kanal dengan format WAV.</translation>
    </message>
    <message>
        <source>2. For The Wave Recording, First You Must Select The Stereo Mix Or Mixed Sound At Your Sound Recording Selection, Right Click Speaker Icon At The Bottom Right Corner,Chose adjust Volume-&gt; Audio-&gt; Sound Recoreding, And Select The Input Recoding Volume.</source>
        <translation>2. Untuk perekaman wave, pertama-tama Anda harus memilih Stereo Mix atau Mixed Sound pada pilihan perekaman suara: klik kanan ikon speaker di pojok kanan bawah, pilih Adjust Volume -&gt; Audio -&gt; Sound Recording, lalu atur volume input perekaman.</translation>
    </message>
</context>
<context>
    <name>frmSound</name>
    <message>
        <source>%1 ms (%2 × %3 frames)</source>
        <extracomment>a sound buffer: %1 its milliseconds, %2 periods of %3 frames</extracomment>
        <translation>%1 ms (%2 × %3 frame)</translation>
    </message>
    <message>
        <source>Silent</source>
        <translation>Senyap</translation>
    </message>
    <message>
        <source>Sound Settings</source>
        <translation>Pengaturan Suara</translation>
    </message>
    <message>
        <source>SoundFont</source>
        <translation>SoundFont</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>Telusuri…</translation>
    </message>
    <message>
        <source>Synthesizer</source>
        <translation>Synthesizer</translation>
    </message>
    <message>
        <source>&amp;Gain:</source>
        <translation>&amp;Gain:</translation>
    </message>
    <message>
        <source>&amp;Latency:</source>
        <translation>&amp;Latensi:</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>Port MIDI</translation>
    </message>
    <message>
        <source>&amp;Output:</source>
        <translation>&amp;Output:</translation>
    </message>
    <message>
        <source>&amp;Input:</source>
        <translation>&amp;Input:</translation>
    </message>
    <message>
        <source>&amp;Power ON at start</source>
        <translation>&amp;Power ON saat mulai</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tutup</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latensi</translation>
    </message>
    <message>
        <source>MIDI output</source>
        <translation>Output MIDI</translation>
    </message>
    <message>
        <source>MIDI input</source>
        <translation>Input MIDI</translation>
    </message>
    <message>
        <source>No SoundFont is installed: choose one with Browse…</source>
        <translation>Belum ada SoundFont yang terpasang: pilih satu dengan Telusuri…</translation>
    </message>
    <message>
        <source>Loading %1…</source>
        <translation>Memuat %1…</translation>
    </message>
    <message>
        <source>Choose a SoundFont</source>
        <translation>Pilih SoundFont</translation>
    </message>
    <message>
        <source>SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;All Files (*)</source>
        <translation>SoundFont (*.sf2 *.sf3 *.SF2 *.SF3);;Semua File (*)</translation>
    </message>
    <message>
        <source>That SoundFont could not be loaded.</source>
        <translation>SoundFont tersebut tidak dapat dimuat.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Otomatis</translation>
    </message>
    <message>
        <source>Starts small and grows only when the sound runs dry</source>
        <translation>Dimulai kecil dan hanya membesar bila suara sempat terputus (buffer habis)</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Synthesizer Bawaan</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (tidak ditemukan)</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Semua Input</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Tidak Ada</translation>
    </message>
</context>
<context>
    <name>frmTone</name>
    <message>
        <source>Choose Instrument</source>
        <translation>Pilih Instrumen</translation>
    </message>
    <message>
        <source>%1, the instrument playing now</source>
        <translation>%1, instrumen yang sedang dimainkan</translation>
    </message>
</context>
<context>
    <name>frmkey</name>
    <message>
        <source>Drum Key Setting</source>
        <translation>Pengaturan Tombol Drum</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Joystick 1</source>
        <translation>Joystick 1</translation>
    </message>
    <message>
        <source>Sound Test</source>
        <translation>Tes Suara</translation>
    </message>
    <message>
        <source>&amp;Default</source>
        <translation>&amp;Bawaan</translation>
    </message>
    <message>
        <source>&amp;Save Setting</source>
        <translation>&amp;Simpan</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Ba&amp;tal</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>tombol %1</translation>
    </message>
    <message>
        <source>Pad %1 sound, %2</source>
        <extracomment>%1 the pad&apos;s number, %2 what strikes it (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>Suara pad %1, %2</translation>
    </message>
    <message>
        <source>Sound Test, pad %1</source>
        <translation>Tes Suara, pad %1</translation>
    </message>
    <message>
        <source>Plays the sound chosen for pad %1</source>
        <translation>Memainkan suara yang dipilih untuk pad %1</translation>
    </message>
</context>
<context>
    <name>frmpiano</name>
    <message>
        <source>Switch the power ON to play</source>
        <extracomment>tooltip of the power switch while the sound is OFF</extracomment>
        <translation>Nyalakan power (ON) untuk bermain</translation>
    </message>
    <message>
        <source>Drum Controller</source>
        <translation>Kontroler Drum</translation>
    </message>
    <message>
        <source>Right Click For PopUp Menu</source>
        <translation>Klik Kanan untuk Menu Pop-up</translation>
    </message>
    <message>
        <source>OFF</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Keys</source>
        <extracomment>toggles the computer key letters on the piano keys; fits a 45-pixel button</extracomment>
        <translation>Huruf</translation>
    </message>
    <message>
        <source>OKTAVE</source>
        <extracomment>caption of the octave chooser (spelt so on purpose); fits 130 pixels</extracomment>
        <translation>OKTAF</translation>
    </message>
    <message>
        <source>Reverb</source>
        <extracomment>the reverb switch; fits a 55-pixel button</extracomment>
        <translation>Reverb</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <translation>Volume Piano</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Nada</translation>
    </message>
    <message>
        <source>Sound Instrument</source>
        <translation>Suara Instrumen</translation>
    </message>
    <message>
        <source>Auto Player &amp;&amp; Recorder</source>
        <translation>Pemutar &amp;&amp; Perekam Otomatis</translation>
    </message>
    <message>
        <source>WAVE Recorder  </source>
        <translation>Perekam WAVE  </translation>
    </message>
    <message>
        <source>EXIT PROGRAM</source>
        <translation>KELUAR PROGRAM</translation>
    </message>
    <message>
        <source>Set Drum Keys</source>
        <translation>Atur Tombol Drum</translation>
    </message>
    <message>
        <source>Shortcut Key</source>
        <translation>Tombol Pintas</translation>
    </message>
    <message>
        <source>About &amp;Me</source>
        <translation>&amp;Tentang Program</translation>
    </message>
    <message>
        <source>MIDI Ports</source>
        <translation>Port MIDI</translation>
    </message>
    <message>
        <source>Sound Settings…</source>
        <translation>Pengaturan Suara…</translation>
    </message>
    <message>
        <source>Melody View…</source>
        <translation>Tampilan Melodi…</translation>
    </message>
    <message>
        <source>%1 of 127</source>
        <translation>%1 dari 127</translation>
    </message>
    <message>
        <source>Drum Volume</source>
        <translation>Volume Drum</translation>
    </message>
    <message>
        <source>1 semitone up</source>
        <translation>naik 1 semiton</translation>
    </message>
    <message>
        <source>%1 semitones up</source>
        <translation>naik %1 semiton</translation>
    </message>
    <message>
        <source>%1 ms a step</source>
        <translation>%1 ms per langkah</translation>
    </message>
    <message>
        <source>Track 1 tempo</source>
        <translation>Tempo trek 1</translation>
    </message>
    <message>
        <source>Track 2 tempo</source>
        <translation>Tempo trek 2</translation>
    </message>
    <message>
        <source>ON</source>
        <extracomment>the power switch&apos;s state; fits a 40-pixel button</extracomment>
        <translation>ON</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Built-in Synthesizer</source>
        <translation>Synthesizer Bawaan</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>All Inputs</source>
        <translation>Semua Input</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>no MIDI input port</extracomment>
        <translation>Tidak Ada</translation>
    </message>
    <message>
        <source>%1, key %2</source>
        <extracomment>%1 a note name such as C4, %2 the computer key that plays it</extracomment>
        <translation>%1, tombol %2</translation>
    </message>
    <message>
        <source>White piano key</source>
        <translation>Tuts piano putih</translation>
    </message>
    <message>
        <source>Black piano key</source>
        <translation>Tuts piano hitam</translation>
    </message>
    <message>
        <source>joystick %1</source>
        <translation>joystick %1</translation>
    </message>
    <message>
        <source>key %1</source>
        <translation>tombol %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>%1 the drum sound, %2 what strikes the pad (&quot;key A&quot;, &quot;joystick 2&quot;)</extracomment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Drum pad %1</source>
        <translation>Pad drum %1</translation>
    </message>
    <message>
        <source>Power ON</source>
        <translation>Power ON</translation>
    </message>
    <message>
        <source>Power OFF</source>
        <translation>Power OFF</translation>
    </message>
    <message>
        <source>The synthesizer is starting</source>
        <translation>Synthesizer sedang dimulai</translation>
    </message>
    <message>
        <source>Switches the sound off</source>
        <translation>Mematikan suara</translation>
    </message>
    <message>
        <source>Switches the sound on</source>
        <translation>Menyalakan suara</translation>
    </message>
    <message>
        <source>Key letters</source>
        <translation>Huruf tombol</translation>
    </message>
    <message>
        <source>Shows the computer keys on the piano keys</source>
        <translation>Menampilkan huruf tombol komputer pada tuts piano</translation>
    </message>
    <message>
        <source>Octave %1</source>
        <translation>Oktaf %1</translation>
    </message>
    <message>
        <source>Key %1 plays %2</source>
        <extracomment>%1 a computer key, %2 a note name such as C4</extracomment>
        <translation>Tombol %1 memainkan %2</translation>
    </message>
    <message>
        <source>Instrument: %1</source>
        <translation>Instrumen: %1</translation>
    </message>
    <message>
        <source>Opens the instrument chooser</source>
        <translation>Membuka pemilih instrumen</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Keluar dari program</translation>
    </message>
    <message>
        <source>Piano Volume</source>
        <comment>label</comment>
        <extracomment>the label above the piano volume bar, in its frame of piano controls; fits 100 pixels</extracomment>
        <translation>Volume Piano</translation>
    </message>
</context>
</TS>
