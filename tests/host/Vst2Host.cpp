/*
 * Hosts a VST 2 effect. The constructor finds the entry point and creates the effect, routing its
 * early callbacks through a thread-local pointer. It then stores the host in the effect's resvd1
 * field so later callbacks find it. start and suspend bracket processing, and answer serves the
 * few host queries a test needs, including the transport that setTransport fills.
 */
#include "Vst2Host.h"

namespace
{
using PluginMain = AEffect* (*) (audioMasterCallback);

// The host that is inside VSTPluginMain: the effect cannot point at it yet.
thread_local Vst2Host* hostBeingCreated = nullptr;

// The pointers stay valid only while the channel vectors keep their size, so each block builds
// them anew.
template <typename Sample>
std::vector<Sample*> channelPointers (std::vector<std::vector<Sample>>& channels)
{
    std::vector<Sample*> pointers;

    for (auto& channel : channels)
        pointers.push_back (channel.data());

    return pointers;
}
} // namespace

Vst2Host::Vst2Host (const std::string& libraryPath, VstIntPtr hostVstVersion)
    : library (libraryPath)
{
    // Older Linux plug-ins export their entry point only under its original name, "main".
    auto main = library.find<PluginMain> ("VSTPluginMain");

    if (main == nullptr)
        main = library.find<PluginMain> ("main");

    if (main != nullptr)
    {
        reportedVersion = hostVstVersion;
        // The effect can call back inside main before it returns its AEffect, so no resvd1 exists
        // yet. hostCallback reaches this host through the thread-local instead. reportedVersion is
        // restored afterwards, so only creation sees hostVstVersion.
        hostBeingCreated = this;
        aeffect = main (&Vst2Host::hostCallback);
        hostBeingCreated = nullptr;
        reportedVersion = kVstVersion;
    }

    if (aeffect != nullptr)
    {
        // From here on, hostCallback finds this host through the effect itself.
        aeffect->resvd1 = reinterpret_cast<VstIntPtr> (this);
        dispatch (effOpen);
    }
}

Vst2Host::~Vst2Host()
{
    if (aeffect != nullptr)
    {
        // Stopping processing before effClose undoes start in reverse order.
        suspend();
        dispatch (effClose);
    }
}

VstIntPtr Vst2Host::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return aeffect->dispatcher (aeffect, opcode, index, value, ptr, opt);
}

std::string Vst2Host::text (int opcode, int index)
{
    // Zero-filled, so the result is an empty string if the plug-in writes nothing.
    char buffer[512] {};
    dispatch (opcode, index, 0, buffer);
    return buffer;
}

VstIntPtr Vst2Host::canDo (const char* capability)
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (capability));
}

void Vst2Host::start (double sampleRate, int newBlockSize, bool doublePrecision)
{
    rate = sampleRate;
    blockSize = newBlockSize;
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch (effSetBlockSize, 0, newBlockSize);
    dispatch (effSetProcessPrecision, 0, doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
    // Resuming comes only after the sample rate, block size and precision are set, so the effect
    // prepares with those values.
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
}

void Vst2Host::suspend()
{
    dispatch (effStopProcess);
    dispatch (effMainsChanged, 0, 0);
}

void Vst2Host::setTransport (bool playing, double samplePosition)
{
    timeInfo.info.samplePos = samplePosition;
    timeInfo.info.sampleRate = rate;
    timeInfo.info.tempo = 120.0;
    timeInfo.info.timeSigNumerator = 4;
    timeInfo.info.timeSigDenominator = 4;
    timeInfo.info.flags = kVstTempoValid | kVstTimeSigValid | (playing ? kVstTransportPlaying : 0);
}

void Vst2Host::process (std::vector<std::vector<float>>& inputs, std::vector<std::vector<float>>& outputs)
{
    auto in = channelPointers (inputs);
    auto out = channelPointers (outputs);
    // The frame count comes from the first output channel. Every channel is expected to have that
    // length.
    aeffect->processReplacing (aeffect, in.data(), out.data(), (int) outputs.front().size());
}

void Vst2Host::process (std::vector<std::vector<double>>& inputs, std::vector<std::vector<double>>& outputs)
{
    auto in = channelPointers (inputs);
    auto out = channelPointers (outputs);
    aeffect->processDoubleReplacing (aeffect, in.data(), out.data(), (int) outputs.front().size());
}

VstIntPtr Vst2Host::hostCallback (AEffect* effect, int opcode, int, VstIntPtr, void*, float)
{
    if (hostBeingCreated != nullptr)
        return hostBeingCreated->answer (opcode);

    // resvd1 holds the host pointer that the constructor stored after creation.
    return effect != nullptr ? reinterpret_cast<Vst2Host*> (effect->resvd1)->answer (opcode) : 0;
}

VstIntPtr Vst2Host::answer (int opcode)
{
    switch (opcode)
    {
        case audioMasterVersion:                return reportedVersion;
        case audioMasterGetSampleRate:          return (VstIntPtr) rate;
        case audioMasterGetBlockSize:           return blockSize;
        case audioMasterGetCurrentProcessLevel: return kVstProcessLevelRealtime;

        case audioMasterGetTime:
            ++timeInfoRequests;
            // Every request is counted. Until setTransport stores a sample rate, the answer is 0,
            // meaning no time info.
            return timeInfo.info.sampleRate > 0 ? reinterpret_cast<VstIntPtr> (&timeInfo.info) : 0;

        default:                                return 0;
    }
}
