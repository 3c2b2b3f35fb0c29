#pragma once

// A minimal VST 2.4 host: loads a plug-in library, creates its effect through VSTPluginMain and
// drives it through the dispatcher and the process callbacks.

#include "LoadedLibrary.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstdint>
#include <string>
#include <vector>

class Vst2Host
{
public:
    // `hostVstVersion` is what the host answers to audioMasterVersion while the effect is created.
    explicit Vst2Host (const std::string& libraryPath, VstIntPtr hostVstVersion = kVstVersion);
    ~Vst2Host();

    Vst2Host (const Vst2Host&) = delete;
    Vst2Host& operator= (const Vst2Host&) = delete;

    bool loaded() const { return library.isLoaded(); }
    AEffect* effect() const { return aeffect; }

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string text (int opcode, int index = 0);
    VstIntPtr canDo (const char* capability);

    // Sets the rates, the precision and resumes the effect.
    void start (double sampleRate, int blockSize, bool doublePrecision);
    void suspend();

    // The transport the host reports through audioMasterGetTime.
    void setTransport (bool playing, double samplePosition);
    int timeQueries() const { return timeInfoRequests; }

    // Runs one block; `inputs` and `outputs` hold one vector per channel of the effect.
    void process (std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs);
    void process (std::vector<std::vector<double>>& inputs, std::vector<std::vector<double>>& outputs);

private:
    static VstIntPtr hostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer (int opcode);

    LoadedLibrary library;
    AEffect* aeffect = nullptr;

    VstIntPtr reportedVersion = kVstVersion;
    double rate = 44100.0;
    int blockSize = 512;
    int timeInfoRequests = 0;

    // Larger than fst-dev declares it: a plug-in built on other headers may read further.
    union
    {
        VstTimeInfo info;
        char fullSize[256];
    } timeInfo {};
};
