// The volumes of the wave and music outputs, as the words of a two-channel
// device: the high half the right channel, the low half the left, each 0 to
// 0xFFFF. The engine keeps them itself and applies them as gains to what
// it plays; the system's mixer is never changed.
#pragma once

// The high or the low half of the output's word.
int GetWaveOutVolume(bool high);
int GetMidiOutVolume(bool high);
// `first` becomes the high half and `second` the low half; a negative value
// keeps its half.
void SetWaveOutVolume(int first, int second);
void SetMidiOutVolume(int first, int second);

// The gains of the two outputs, 0 to 1: the mean of their halves.
float WaveOutputGain();
float MidiOutputGain();
