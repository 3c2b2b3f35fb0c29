/*
 * Lets a test hand the plug-in's VST3 component its state the way a host does, and read that state
 * back. `componentOf` finds the component through the framework's extensions visitor.
 * `componentStateOf` has the component write into a memory stream and copies the bytes out.
 * `setComponentState` wraps a caller's string in a `StateStream` on the stack and passes it to
 * `setState`. The stream only borrows the string, so the string must outlive the call.
 */
#include "ComponentState.h"

#include <algorithm>
#include <cstring>

namespace
{
using namespace Steinberg;

// A host's read-only stream over a state. It lives on the caller's stack: references only count.
class StateStream : public IBStream, public ISizeableStream
{
public:
    // Only a reference to `stateToRead` is kept, so the string must stay alive while the stream is
    // in use.
    StateStream (const std::string& stateToRead, StreamKind kindToBe) : state (stateToRead), kind (kindToBe) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // An unsized stream answers only as IBStream. The framework's wrapper then cannot ask for
        // the size and has to read until the data runs out.
        if (FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, IBStream::iid))
            return answer (object, static_cast<IBStream*> (this));

        if (kind == StreamKind::sized && FUnknownPrivate::iidEqual (iid, ISizeableStream::iid))
            return answer (object, static_cast<ISizeableStream*> (this));

        *object = nullptr;
        return kNoInterface;
    }

    // References start at 1 and are only counted; reaching 0 deletes nothing, because the object
    // lives on the caller's stack.
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // The count is clamped to the bytes left, and a negative request counts as 0. For example,
        // size 10, position 8 and 5 bytes asked give 2 bytes. At the end the call still succeeds,
        // with 0 bytes read.
        const auto count = (int32) std::min ((int64) std::max (numBytes, 0), (int64) state.size() - position);
        std::memcpy (buffer, state.data() + position, (size_t) count);
        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = count;

        return kResultOk;
    }

    tresult PLUGIN_API write (void*, int32, int32*) override { return kResultFalse; }

    tresult PLUGIN_API seek (int64 offset, int32 mode, int64* result) override
    {
        // Any mode other than set or current is measured from the end. For example, seeking -3
        // from the end of a 10-byte state lands at 7.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) state.size();

        // A target before 0 or past the end leaves the position unchanged.
        if (base + offset < 0 || base + offset > (int64) state.size())
            return kResultFalse;

        position = base + offset;
        return tell (result);
    }

    tresult PLUGIN_API tell (int64* result) override
    {
        if (result != nullptr)
            *result = position;

        return kResultOk;
    }

    tresult PLUGIN_API getStreamSize (int64& size) override
    {
        size = (int64) state.size();
        return kResultOk;
    }

    tresult PLUGIN_API setStreamSize (int64) override { return kResultFalse; }

private:
    template <typename Interface>
    tresult answer (void** object, Interface* implementation)
    {
        // Each successful query adds a reference, as the interface rules require of whoever hands
        // out a pointer.
        addRef();
        *object = implementation;
        return kResultOk;
    }

    const std::string& state;
    const StreamKind kind;
    int64 position = 0;
    uint32 references = 1;
};
} // namespace

Steinberg::Vst::IComponent& componentOf (juce::AudioPluginInstance& plugin)
{
    struct ComponentOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    plugin.getExtensions (visitor);
    return *visitor.component;
}

std::string componentStateOf (juce::AudioPluginInstance& plugin)
{
    Steinberg::MemoryStream stream;

    // An empty string is returned both when getState fails and when the state itself is empty.
    if (componentOf (plugin).getState (&stream) != Steinberg::kResultOk)
        return {};

    return std::string (stream.getData(), (size_t) stream.getSize());
}

void setComponentState (juce::AudioPluginInstance& plugin, const std::string& state, StreamKind kind)
{
    StateStream stream (state, kind);
    componentOf (plugin).setState (&stream);
}
