// Automation scripts: parsing them (script_parser.h), finding objects by selector and running them
// against a host (script_runner.h).
//
// A script is one command a line (the list is the runner's outside contract, kept word for word):
//   wait S | frames N | until COND [timeout S] | expect COND | tap SEL | press SEL | release |
//   drag SEL to SEL [frames N] | swipe SEL by DX DY [frames N] |
//   trace SEL along X Y X Y ... [frames N] | key NAME | link URL | push JSON |
//   screenshot FILE | print tree [SEL] | print text SEL
// COND: scene-loaded NAME | scene-active NAME | object SEL | no-object SEL | event NAME |
//   input-open | text SEL TEXT, and our addition no-event NAME (that analytics event has not been
//   sent in this run: what a run must not do, such as cancel a drag it completed)
// Seconds are at most kMaxScriptSeconds (3600) and frame counts at most kMaxScriptFrames
// (216000); a larger value is a parse error.
// "#" at the start of a word (outside quotes) starts a comment; blank lines are skipped. Words are
// separated by blanks; "..." quotes a word or part of one (\" and \\ inside quotes, also \n, \t and
// \uXXXX as in JSON). `text SEL TEXT` takes the rest of the line as TEXT, `link URL` and
// `screenshot FILE` the rest of the line as one word, `push JSON` the rest of the line verbatim.
//
// Selectors:
//   Name, or A/B/C        an object named C whose parent is B whose parent is A (A anywhere)
//   text=TEXT             an object whose own Text component reads TEXT exactly
//   tag=TAG               an object with that tag
//   Scene:SEL             only objects of the loaded scene named Scene
//   SEL@N                 the N-th match (from 0) in hierarchy order
//   SEL@leftN             the N-th match from the left of the screen, by the centre's x (ties keep
//                         hierarchy order)
// Without @ a command that needs one object takes the first match. Only active objects match.
// Hierarchy order: loaded scenes in load order (then the persistent scene), roots in order, depth
// first (engine::World::forEachObject).
//
// The text element of an object (for `print text SEL` and `text SEL TEXT`) is its own Text
// component, else the first one on an active object below it (a button's label).
//
// `screenshot FILE` writes the PNG (FILE relative to the working folder) only into a folder that
// exists, and only over a regular file; it never makes folders. A screenshot that cannot be
// written whole (a missing folder, a full disk, /dev/full) fails the script with the reason, and
// no truncated file is left.
//
// Running: frames are 1 / fps seconds of unscaled time. Touches go through the UI event system as
// pointer 0 at the centre of the object's screen rectangle (engine::ui::screenRect); a touch whose
// object (or a drag's destination) is off screen, its centre outside the screen, fails the script
// instead. The frames each touch takes, every event dispatched in the frame after it is queued:
//   tap      down, 1 frame, up, 1 frame
//   press    down, 1 frame (held until `release`: up where the finger is, 1 frame)
//   drag     down, 1 frame, N moves of 1 frame each to the destination's centre (read once the
//            finger is down), 1 more frame, up, 1 frame
//   swipe    down, 1 frame, N moves of 1 frame each by DX, DY in all, up, 1 frame
//   trace    down at the first point, 1 frame, N moves of 1 frame each (default 40) at an even
//            speed along the way through the points, up at the last, 1 frame; a point X Y is
//            a share of the object's rectangle, X from its left edge, Y from its top edge
//            (-1 to 2: a trace may leave the object), and only the first point must be on screen
//   key      down, 1 frame, up, 1 frame
// A tap, press, drag, swipe or trace while `press` holds the finger fails the script. `link` and
// `push` hand their argument to the notification sink (launch_options.h) between frames; `until`
// checks its condition before each frame, so one that holds already takes no frame.
//
// `print tree [SEL]` writes one trace line per active object, in hierarchy order:
//   T tree scene "NAME"                                    (all scenes only: before each scene)
//   T tree INDENT"NAME" tag="TAG" rect=X,Y,W,H [text="TEXT"]
// The persistent scene comes last, as "DontDestroyOnLoad" (a name Scene:SEL takes too).
// INDENT is two spaces per depth (a scene's roots, or SEL itself, have none). The rectangle is the
// object's screen rectangle in pixels, origin lower-left, y up (an object without a rect transform
// shows an empty rectangle at its position); numbers are rounded to a tenth and written without a
// trailing ".0". text= is there when the object has a Text component. Names, tags and texts are
// JSON strings. With SEL the tree is that one object (the first match, or SEL@N) and the objects
// below it.
//
// Outcome: 0 when the script ran to its end; 1 when a command failed (`fail LINE: REASON`);
// 2 when the script cannot be read or parsed (nothing is run then).
// Meets: the host (app_host.h) that it steps, the trace (trace.h) whose events and gate it asks,
// the UI event system and screen rectangles, the screenshot writer, the notification sink.
#pragma once

#include "app/script_parser.h"
#include "app/script_runner.h"
