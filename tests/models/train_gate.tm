// A railway crossing, the textual form of train_gate.xml: N trains share one
// track segment; a gate controller queues the approaching trains, stops those
// that arrive while the segment is taken and releases them in arrival order.
// Whenever the segment becomes free the gate broadcasts opened, and a warning
// lamp that hears it lights for 2 time units.
//
// Properties that hold:
//   A[] forall (i : id_t) forall (j : id_t) Train(i).Cross && Train(j).Cross imply i == j
//   Train(0).Appr --> Train(0).Cross
//   E<> Lamp.lit
//   A[] not deadlock

const int N = 4;
typedef int[0,N-1] id_t;

chan appr[N], stop[N], leave[N];
urgent chan go[N];
broadcast chan opened;

process Train(const id_t id) {
    clock x;
    state Safe, Appr { x <= 20 }, Stop, Start { x <= 15 }, Cross { x <= 5 };
    init Safe;
    trans
        Safe -> Appr { sync appr[id]!; assign x = 0; },
        Appr -> Stop { guard x <= 10; sync stop[id]?; },
        Appr -> Cross { guard x >= 10; assign x = 0; },
        Stop -> Start { sync go[id]?; assign x = 0; },
        Start -> Cross { guard x >= 7; assign x = 0; },
        Cross -> Safe { guard x >= 3; sync leave[id]!; };
}

process Gate() {
    // The trains in arrival order; the first one is on the segment or next.
    id_t list[N + 1];
    int[0,N] len;

    void enqueue(id_t element)
    {
        list[len++] = element;
    }

    void dequeue()
    {
        int i = 0;
        len -= 1;
        while (i < len) {
            list[i] = list[i + 1];
            i++;
        }
        list[i] = 0;
    }

    id_t front()
    {
        return list[0];
    }

    id_t tail()
    {
        return list[len - 1];
    }

    state Free, Occ, Stopping, Opening;
    urgent Opening;
    commit Stopping;
    init Free;
    trans
        Free -> Occ { guard len > 0; sync go[front()]!; },
        -> Occ { select e : id_t; guard len == 0; sync appr[e]?; assign enqueue(e); },
        Occ -> Stopping { select e : id_t; sync appr[e]?; assign enqueue(e); },
        Stopping -> Occ { sync stop[tail()]!; },
        Occ -> Opening { select e : id_t; guard e == front(); sync leave[e]?; assign dequeue(); },
        Opening -> Free { sync opened!; };
}

process Lamp() {
    clock y;
    state dark, lit { y <= 2 };
    init dark;
    trans
        dark -> lit { sync opened?; assign y = 0; },
        lit -> dark { guard y >= 2; };
}

system Train, Gate, Lamp;
