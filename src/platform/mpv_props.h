// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every mpv property and option name the player uses, in one place, and the table of the
// properties it observes. The player's one dispatcher switches on Observed.

#include <mpv/client.h>

#include <cstdint>

namespace mpvprop {

// Observed properties (reported through MPV_EVENT_PROPERTY_CHANGE).
inline constexpr char timePos[] = "time-pos";
// mpv gives times in seconds as doubles, while MpvPlayer's own calls take milliseconds: 12.5 here
// is 12500 there.
inline constexpr char duration[] = "duration";
inline constexpr char pause[] = "pause";
// Set by mpv while it waits for data, apart from `pause`, which holds what was asked for; playback
// can stand still with `pause` off.
inline constexpr char pausedForCache[] = "paused-for-cache";
inline constexpr char seeking[] = "seeking";
// An amount of buffered media in seconds, not a position in the file.
inline constexpr char cacheDuration[] = "demuxer-cache-duration";
inline constexpr char eofReached[] = "eof-reached";
inline constexpr char speed[] = "speed";
inline constexpr char volume[] = "volume";
inline constexpr char subText[] = "sub-text";
inline constexpr char secondarySubText[] = "secondary-sub-text";
inline constexpr char trackList[] = "track-list";
// Track choices can be words such as "no" or "auto" as well as numbers, so aid and sid are
// observed as strings.
inline constexpr char aid[] = "aid";
inline constexpr char sid[] = "sid";

// Options set before the core starts, or before each file.
inline constexpr char vo[] = "vo";
inline constexpr char ao[] = "ao";
inline constexpr char audioClientName[] = "audio-client-name";
inline constexpr char subVisibility[] = "sub-visibility";
inline constexpr char secondarySubVisibility[] = "secondary-sub-visibility";
inline constexpr char keepOpen[] = "keep-open";
inline constexpr char idle[] = "idle";
inline constexpr char start[] = "start";
inline constexpr char inputDefaultBindings[] = "input-default-bindings";
inline constexpr char inputVoKeyboard[] = "input-vo-keyboard";
inline constexpr char osc[] = "osc";
inline constexpr char ytdl[] = "ytdl";
inline constexpr char loadStatsOverlay[] = "load-stats-overlay";
inline constexpr char loadOsdConsole[] = "load-osd-console";
inline constexpr char loadAutoProfiles[] = "load-auto-profiles";
inline constexpr char gpuHwdecInterop[] = "gpu-hwdec-interop";
inline constexpr char decoderThreads[] = "vd-lavc-threads";

// Commands.
inline constexpr char loadfile[] = "loadfile";
inline constexpr char seek[] = "seek";
inline constexpr char stop[] = "stop";

// The underlying type is that of reply_userdata in mpv's client API, so an id fits there
// unchanged. Ids count up from 1 (TimePos) to 14 (Sid), which leaves 0 for events that carry no
// id.
enum class Observed : std::uint64_t {
    TimePos = 1,
    Duration,
    Pause,
    PausedForCache,
    Seeking,
    CacheDuration,
    EofReached,
    Speed,
    Volume,
    SubText,
    SecondarySubText,
    TrackList,
    Aid,
    Sid,
};

// The format decides what an event's data points to: a double, an int for a flag, a char* for a
// string, or an mpv_node. Code that reads the value must cast to match.
struct Row {
    Observed id;
    const char* name;
    mpv_format format;
};

// Each Observed value has one row here, so a new property needs its name, its enumerator and its
// row. Whatever format a row asks for, mpv reports an unavailable property as MPV_FORMAT_NONE
// without data.
inline constexpr Row observed[] = {
    {Observed::TimePos, timePos, MPV_FORMAT_DOUBLE},
    {Observed::Duration, duration, MPV_FORMAT_DOUBLE},
    {Observed::Pause, pause, MPV_FORMAT_FLAG},
    {Observed::PausedForCache, pausedForCache, MPV_FORMAT_FLAG},
    {Observed::Seeking, seeking, MPV_FORMAT_FLAG},
    {Observed::CacheDuration, cacheDuration, MPV_FORMAT_DOUBLE},
    {Observed::EofReached, eofReached, MPV_FORMAT_FLAG},
    {Observed::Speed, speed, MPV_FORMAT_DOUBLE},
    {Observed::Volume, volume, MPV_FORMAT_DOUBLE},
    {Observed::SubText, subText, MPV_FORMAT_STRING},
    {Observed::SecondarySubText, secondarySubText, MPV_FORMAT_STRING},
    {Observed::TrackList, trackList, MPV_FORMAT_NODE},
    {Observed::Aid, aid, MPV_FORMAT_STRING},
    {Observed::Sid, sid, MPV_FORMAT_STRING},
};

} // namespace mpvprop
