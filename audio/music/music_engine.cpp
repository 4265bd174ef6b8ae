/*
 * Loads, caches and composes reference-counted music objects behind plain functions. An object
 * starts with one reference, owned by whoever receives it, and the loader's cache holds another
 * for what it keeps. Composing needs a loaded template, style and chord map, and yields a separate
 * segment that contains finished MIDI bytes. Each operation consults one process-wide step check
 * before it looks at its arguments.
 */
#include "audio/music/music_engine.h"

#include <cstdio>

#include "platform/common/printable_text.h"

namespace grindo {

namespace music {
namespace {

StepCheck stepCheck = nullptr;

bool Refused(std::string_view step) {
  return stepCheck != nullptr && stepCheck(step);
}

// Accepts null. Deletion goes through the virtual destructor, so dropping the last reference to a
// loader also drops those its cache holds.
void DropReference(MusicObject* object) {
  if (object != nullptr && --object->references <= 0) {
    delete object;
  }
}

// Reads and parses one music file into a new object of its class, or null.
MusicObject* LoadObject(MusicObjectClass objectClass, const std::string& fileName) {
  std::string text;
  std::string error;
  bool ok = ReadMusicFile(fileName, text, error);
  MusicObject* object = nullptr;
  if (ok && objectClass == MusicObjectClass::Segment) {
    auto* segment = new MusicSegment();
    // Marks the segment as a form without a playable piece; composing demands this flag and
    // setting repeats refuses it.
    segment->isTemplate = true;
    ok = ParseTemplate(text, segment->form, error);
    object = segment;
  } else if (ok && objectClass == MusicObjectClass::Style) {
    auto* style = new MusicStyle();
    ok = ParseStyle(text, style->style, error);
    object = style;
  } else if (ok && objectClass == MusicObjectClass::ChordMap) {
    auto* chordMap = new MusicChordMap();
    ok = ParseChordMap(text, chordMap->harmony, error);
    object = chordMap;
  }
  if (!ok) {
    std::fprintf(stderr, "music: %s%s%s\n", fileName.c_str(), error.empty() ? "" : ": ",
                 platform::PrintableText(error).c_str());
    // A parse failure leaves a partly filled object that nobody else has seen, so it is freed
    // here. After a read failure the pointer is still null and the delete does nothing.
    delete object;
    return nullptr;
  }
  if (object != nullptr) {
    // Kept so that a later composing error can name the files involved.
    object->fileName = fileName;
  }
  return object;
}

MusicObject* GetObject(MusicLoader* loader, MusicObjectClass wanted, const char* fileName) {
  if (Refused("LoaderGetObject") || loader == nullptr || fileName == nullptr || fileName[0] == 0) {
    return nullptr;
  }
  auto key = std::make_pair(wanted, std::string(fileName));
  auto cached = loader->cache.find(key);
  // The lookup ignores cacheEnabled: entries stored earlier are still handed out after caching is
  // switched off, until the cache is cleared.
  if (cached != loader->cache.end()) {
    ++cached->second->references;
    return cached->second;
  }
  MusicObject* object = LoadObject(wanted, key.second);
  // A newly cached object ends up with two references, the caller's and the cache's; an uncached
  // one has just the caller's. Failed loads are not stored, so the next request reads the file
  // again.
  if (object != nullptr && loader->cacheEnabled) {
    ++object->references;
    loader->cache[key] = object;
  }
  return object;
}

}  // namespace

MusicLoader::~MusicLoader() {
  // Objects a caller still holds survive this; only the cache's own reference goes.
  for (auto& entry : cache) {
    DropReference(entry.second);
  }
}

void SetStepCheck(StepCheck check) {
  stepCheck = check;
}

MusicLoader* CreateMusicLoader() {
  return Refused("CreateMusicLoader") ? nullptr : new MusicLoader();
}

MusicComposer* CreateMusicComposer() {
  return Refused("CreateMusicComposer") ? nullptr : new MusicComposer();
}

bool LoaderEnableCache(MusicLoader* loader, bool enable) {
  if (Refused("LoaderEnableCache") || loader == nullptr) {
    return false;
  }
  loader->cacheEnabled = enable;
  return true;
}

MusicSegment* LoaderGetTemplate(MusicLoader* loader, const char* fileName) {
  // The cast is sound because the class is part of the cache key and decides which type LoadObject
  // creates, so one file name asked for as two classes gives two objects.
  return static_cast<MusicSegment*>(GetObject(loader, MusicObjectClass::Segment, fileName));
}

MusicStyle* LoaderGetStyle(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicStyle*>(GetObject(loader, MusicObjectClass::Style, fileName));
}

MusicChordMap* LoaderGetChordMap(MusicLoader* loader, const char* fileName) {
  return static_cast<MusicChordMap*>(GetObject(loader, MusicObjectClass::ChordMap, fileName));
}

bool LoaderClearCache(MusicLoader* loader) {
  if (Refused("LoaderClearCache") || loader == nullptr) {
    return false;
  }
  for (auto& entry : loader->cache) {
    DropReference(entry.second);
  }
  // The pointers may be dangling once their references are dropped, so the entries have to go
  // before anything looks them up.
  loader->cache.clear();
  return true;
}

MusicSegment* ComposeSegmentFromTemplate(MusicComposer* composer, MusicStyle* style,
                                         MusicSegment* musicTemplate, int activity,
                                         MusicChordMap* chordMap) {
  if (Refused("ComposeSegmentFromTemplate") || composer == nullptr || style == nullptr ||
      musicTemplate == nullptr || chordMap == nullptr || !musicTemplate->isTemplate) {
    return nullptr;
  }
  Piece piece;
  std::string error;
  // The composer's seed is read but not advanced, so repeated calls with the same inputs give the
  // same piece.
  if (!ComposePiece(style->style, musicTemplate->form, chordMap->harmony, activity, composer->seed,
                    piece, error)) {
    // The piece comes of the style's patterns played over the template's
    // bars: both files are named.
    std::fprintf(stderr, "music: %s over %s: %s\n", style->fileName.c_str(),
                 musicTemplate->fileName.c_str(), platform::PrintableText(error).c_str());
    return nullptr;
  }
  // Nothing in the new segment points back to the style, template or chord map, so the caller may
  // release them while it lives on.
  auto* segment = new MusicSegment();
  segment->midiFile = WriteMidiFile(piece);
  segment->ownTempo = piece.tempo;
  return segment;
}

bool SegmentSetRepeats(MusicSegment* segment, uint32_t repeats) {
  if (Refused("SegmentSetRepeats") || segment == nullptr || segment->isTemplate) {
    return false;
  }
  segment->repeats = repeats;
  return true;
}

bool SegmentDisableTempo(MusicSegment* segment) {
  if (Refused("SegmentDisableTempo") || segment == nullptr) {
    return false;
  }
  // One-way: no function here clears the flag. The stored ownTempo and the tempo event in the MIDI
  // data stay unchanged.
  segment->tempoDisabled = true;
  return true;
}

// A release is always carried out; the step check only hears of it.
void Release(MusicLoader* loader) {
  Refused("ReleaseLoader");
  DropReference(loader);
}
void Release(MusicComposer* composer) {
  Refused("ReleaseComposer");
  DropReference(composer);
}
void Release(MusicSegment* segment) {
  // The step name depends on the segment, so it is worked out before the reference is dropped,
  // which may delete the segment.
  Refused(segment != nullptr && segment->isTemplate ? "ReleaseTemplate" : "ReleaseSegment");
  DropReference(segment);
}
void Release(MusicStyle* style) {
  Refused("ReleaseStyle");
  DropReference(style);
}
void Release(MusicChordMap* chordMap) {
  Refused("ReleaseChordMap");
  DropReference(chordMap);
}

}  // namespace music

}  // namespace grindo
