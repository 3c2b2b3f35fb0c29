// The bank chunk of the public .fxb file layout, which VST3 builds that replace a VST 2.4 build wrap
// their state in. Every field is big-endian on disk; the writer swaps them.
// It is included inside a namespace, so it includes nothing itself and uses only built-in types.
#pragma once

struct fxBank
{
    int chunkMagic;     // 'CcnK'
    int byteSize;       // size of the rest of the bank, from fxMagic on
    int fxMagic;        // 'FBCh': the bank holds one opaque chunk
    int version;
    int fxID;           // the plug-in's unique ID
    int fxVersion;      // the plug-in's version code
    int numPrograms;
    int currentProgram;
    char future[124];   // reserved, zero

    union
    {
        struct
        {
            int size;   // chunk size in bytes
            char chunk[8];   // the chunk starts here and runs on past the struct
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank header has 32-bit fields");
static_assert (__builtin_offsetof (fxBank, content) == 156 && __builtin_offsetof (fxBank, content.data.chunk) == 160,
               "the chunk starts 160 bytes into the bank");
