// A process that gets stuck, the textual form of stuck.xml: after a pause of
// at least 1 time unit it enters b, which it must leave within 3 time units,
// but it can leave only before 2 time units have passed, and never at
// exactly 1 (two edges). Whoever stays until 2 is deadlocked, for x in
// [2, 3].
//
// Properties that hold:
//   E<> deadlock
//   A[] (deadlock imply P.b && P.x >= 2)
//   A[] P.x <= 3 || P.a
// and ones that do not:
//   A[] not deadlock
//   E<> deadlock && P.x < 2

process P() {
    clock x;
    state a, b { x <= 3 };
    init a;
    trans
        a -> b { guard x >= 1; assign x = 0; },
        b -> a { guard x < 1; },
        b -> a { guard x > 1 && x < 2; };
}

system P;
