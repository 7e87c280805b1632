"""The recorded-mix meter on a made-up run whose parts are known: a music bed, a voice over it and a
clipping effect, placed by an event log as the game writes it."""
import json
import math
import os
import struct
import tempfile
import unittest
import wave

import soundpath  # noqa: F401
import loudness
import mix_levels

RATE = 44100


def tone(freq, seconds, amplitude):
    return [amplitude * math.sin(2 * math.pi * freq * i / RATE) for i in range(int(seconds * RATE))]


class MixLevelsTest(unittest.TestCase):
    def test_music_and_voice_are_measured_apart_and_clipped_samples_counted(self):
        with tempfile.TemporaryDirectory() as work:
            # The files only lend their lengths: a 2 s voice and a 0.5 s effect.
            for name, seconds in (("sound/Voice Over/hello.wav", 2.0), ("sound/boom.wav", 0.5)):
                path = os.path.join(work, "assets", name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with wave.open(path, "wb") as out:
                    out.setnchannels(1)
                    out.setsampwidth(2)
                    out.setframerate(RATE)
                    out.writeframes(b"\0\0" * int(seconds * RATE))
            # Recording starts at the first sound, 1 s into the log.
            music = tone(300, 10.0, 0.2)  # 6 dB under the voice: taking the bed away matters
            voice = [0.0] * len(music)
            for i, v in enumerate(tone(997, 2.0, 0.4)):
                voice[int(2.0 * RATE) + i] = v
            mix = [m + v for m, v in zip(music, voice)]
            for i in range(int(6.0 * RATE), int(6.5 * RATE)):
                mix[i] += 1.5 if i % 2 else -1.5
            with open(os.path.join(work, "mix.raw"), "wb") as out:
                out.write(struct.pack("<%df" % (2 * len(mix)), *[v for v in mix for _ in (0, 1)]))
            events = [{"t": 0.0, "ev": "scene"}, {"t": 1.0, "ev": "music", "op": "play", "path": "bg.mp3"},
                      {"t": 3.0, "ev": "effect", "path": "sound/Voice Over/hello.wav", "loop": False, "id": 1},
                      {"t": 7.0, "ev": "effect", "path": "sound/boom.wav", "loop": False, "id": 2},
                      {"t": 11.0, "ev": "scene"}]
            with open(os.path.join(work, "events.jsonl"), "w") as out:
                out.write("".join(json.dumps(e) + "\n" for e in events))

            got = mix_levels.measure(os.path.join(work, "mix.raw"), os.path.join(work, "events.jsonl"),
                                     os.path.join(work, "assets"))
        self.assertEqual(got["full_scale"], 2 * int(0.5 * RATE))
        self.assertGreater(got["peak"], 0.0)
        self.assertAlmostEqual(got["music"], loudness.integrated([music, music], RATE), delta=0.3)
        voice_alone = tone(997, 2.0, 0.4)
        self.assertAlmostEqual(got["voices"], loudness.integrated([voice_alone, voice_alone], RATE), delta=0.5)
        self.assertGreater(got["voice_blocks"], 10)


if __name__ == "__main__":
    unittest.main()
