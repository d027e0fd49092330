#pragma once
// What a file run writes, handed down by the front end that plans it (the window, the batch
// converter, the command line): the engine never reads it from the settings.

#include <QString>

struct FileRunFormat {
    int format = 0;  // audioformats::Format
    QString quality; // an item of that format's quality list
};
