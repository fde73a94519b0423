// A process that may run into a time-lock, the textual form of
// timelock.xml: in wait it must leave by x = 2, but the only edge it can
// take, to idle, needs x <= 1 (the edge to late needs x > 3, which the
// invariant forbids). In idle time may pass for ever; after at least 5 time
// units it may go on to done, which it never leaves.
//
// Properties that hold:
//   E[] P.wait                     (waiting into the time-lock at x = 2)
//   E[] not P.done                 (the time-lock, or idling for ever)
//   P.idle --> P.idle || P.done
//   P.late --> P.done              (late is never reached)
// and ones that do not:
//   A<> P.idle                     (the time-lock)
//   P.idle --> P.done              (idling for ever)
//   E[] P.wait && P.x < 2          (wait must be left before x = 2 or never)

process P() {
    clock x;
    state wait { x <= 2 }, late, idle, done;
    init wait;
    trans
        wait -> late { guard x > 3; },
        wait -> idle { guard x <= 1; assign x = 0; },
        idle -> done { guard x >= 5; };
}

system P;
