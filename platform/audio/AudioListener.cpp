/*
 * Passes the listener's volume to the one shared mixer and keeps no copy here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/TypeRegistry.h"
#include "platform/audio/AudioMixer.h"

DOUSE_COMPONENT(AudioListener) {}

void AudioListener::SetVolume(float volume) { AudioMixer::Get().SetMasterVolume(volume); }
float AudioListener::Volume() { return AudioMixer::Get().MasterVolume(); }
