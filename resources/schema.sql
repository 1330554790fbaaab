-- Tables of the template "StoredPuzzles.db", built from this file at build time.
-- The program never writes uniqueId: it is the row id, read back as the last inserted row id.

-- The puzzle library. AUTOINCREMENT keeps a deleted puzzle's id from being given to a
-- later puzzle, so a saved game whose puzzle was deleted can never join another puzzle.
CREATE TABLE StoredPuzzles (
    uniqueId          INTEGER PRIMARY KEY AUTOINCREMENT,
    tag               TEXT DEFAULT NULL,
    fixedCells        TEXT,
    dateAdded         TEXT,
    score             INTEGER,
    difficulty        INTEGER,
    bestTime          INTEGER DEFAULT -1,
    numTimesSolved    INTEGER DEFAULT 0,
    capturedFromPhoto INTEGER DEFAULT 0
);

-- The game in progress. The saves insert without clearing first, so a later insert for
-- the same puzzle replaces the earlier row and a resume always reads the latest save.
CREATE TABLE CurrentPuzzle (
    storedPuzzleId  INTEGER NOT NULL UNIQUE ON CONFLICT REPLACE,
    currentCells    TEXT,
    pencilMarks     TEXT,
    lastPlayed      TEXT,
    timePlayedSoFar INTEGER,
    hintsUsed       INTEGER
);

-- Pre-generated puzzles of the puzzle cache.
CREATE TABLE PuzzleCache (
    uniqueId   INTEGER PRIMARY KEY,
    fixedCells TEXT,
    score      INTEGER,
    difficulty INTEGER
);
