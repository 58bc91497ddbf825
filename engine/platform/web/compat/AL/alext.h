// The browser build's <AL/alext.h>. Emscripten's OpenAL (Web Audio underneath) has no
// ALC_SOFT_loopback: alcIsExtensionPresent says so, and the calls below, which the audio code
// makes only once it has been told the extension is there, fail as an absent extension would.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406

inline ALCdevice* alcLoopbackOpenDeviceSOFT(const ALCchar* /*deviceName*/) {
    return nullptr;
}

inline ALCboolean alcIsRenderFormatSupportedSOFT(ALCdevice* /*device*/, ALCsizei /*frequency*/,
                                                 ALCenum /*channels*/, ALCenum /*type*/) {
    return ALC_FALSE;
}

inline void alcRenderSamplesSOFT(ALCdevice* /*device*/, ALCvoid* /*buffer*/, ALCsizei /*samples*/) {
}
