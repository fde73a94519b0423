#!/usr/bin/env python3
"""Scalable timed-automata models in Tempra's XML, for benchmarks.

    models.py MODEL N              the model with N processes on standard output
    models.py MODEL N --properties two lines, "holds <property>" and
                                   "fails <property>": safety properties (A[])
                                   of the model, the first true (so its check
                                   explores the whole reachable space), the
                                   second false
    models.py --list               the model names

Models: fischer (N processes), csma (N stations), train_gate (N trains, the
gate's queue kept by functions), token_ring (N stations), philosophers (N).
"""
import sys
from xml.sax.saxutils import escape


def label(kind, text):
    return f'      <label kind="{kind}">{escape(text)}</label>\n' if text else ""


def template(name, locations, init, transitions, parameter="", declaration=""):
    """locations: (id, name, invariant, flag) with flag "", "urgent" or
    "committed"; transitions: (source, target, select, guard, sync, assign)."""
    out = f"  <template>\n    <name>{name}</name>\n"
    if parameter:
        out += f"    <parameter>{escape(parameter)}</parameter>\n"
    if declaration:
        out += f"    <declaration>{escape(declaration)}</declaration>\n"
    for ident, lname, invariant, flag in locations:
        out += f'    <location id="{name}_{ident}">\n      <name>{lname}</name>\n'
        out += label("invariant", invariant)
        if flag:
            out += f"      <{flag}/>\n"
        out += "    </location>\n"
    out += f'    <init ref="{name}_{init}"/>\n'
    for source, target, select, guard, sync, assign in transitions:
        out += f'    <transition>\n      <source ref="{name}_{source}"/>\n'
        out += f'      <target ref="{name}_{target}"/>\n'
        out += label("select", select) + label("guard", guard)
        out += label("synchronisation", sync) + label("assignment", assign)
        out += "    </transition>\n"
    return out + "  </template>\n"


def document(declaration, templates, system):
    return (
        '<?xml version="1.0" encoding="utf-8"?>\n<nta>\n'
        f"  <declaration>{escape(declaration)}</declaration>\n"
        + "".join(templates)
        + f"  <system>{escape(system)}</system>\n</nta>\n"
    )


def fischer(n):
    """Fischer's mutual exclusion with the bound k = 2."""
    process = template(
        "P",
        [("idle", "idle", "", ""), ("req", "req", "x <= k", ""),
         ("wait", "wait", "", ""), ("cs", "cs", "", "")],
        "idle",
        [("idle", "req", "", "id == 0", "", "x = 0"),
         ("req", "wait", "", "x <= k", "", "x = 0, id = pid"),
         ("wait", "req", "", "id == 0", "", "x = 0"),
         ("wait", "cs", "", "x > k && id == pid", "", ""),
         ("cs", "idle", "", "", "", "id = 0")],
        parameter="const id_t pid",
        declaration="clock x;")
    model = document(
        f"const int N = {n};\nconst int k = 2;\ntypedef int[1,N] id_t;\nint[0,N] id = 0;\n",
        [process], "system P;\n")
    return model, (
        "A[] forall (i : id_t) forall (j : id_t) P(i).cs && P(j).cs imply i == j",
        "A[] not P(1).cs")


def csma(n):
    """CSMA/CD: stations share a bus; a collision is detected within sigma
    and every transmitting station then backs off."""
    bus = template(
        "Bus",
        [("idle", "Idle", "", ""), ("active", "Active", "", ""),
         ("collision", "Collision", "y < sigma", "")],
        "idle",
        [("idle", "active", "", "", "begin?", "y = 0"),
         ("active", "idle", "", "", "end?", "y = 0"),
         ("active", "active", "", "y >= sigma", "busy!", ""),
         ("active", "collision", "", "y < sigma", "begin?", "y = 0"),
         ("collision", "idle", "", "y < sigma", "cd!", "y = 0")],
        declaration="clock y;")
    station = template(
        "S",
        [("wait", "Wait", "", ""), ("transm", "Transm", "x <= lambda", ""),
         ("retry", "Retry", "x < 2 * sigma", "")],
        "wait",
        [("wait", "transm", "", "", "begin!", "x = 0"),
         ("wait", "retry", "", "", "busy?", "x = 0"),
         ("wait", "retry", "", "", "cd?", "x = 0"),
         ("transm", "wait", "", "x == lambda", "end!", "x = 0"),
         ("transm", "retry", "", "", "cd?", "x = 0"),
         ("retry", "transm", "", "", "begin!", "x = 0"),
         ("retry", "retry", "", "", "busy?", "x = 0"),
         ("retry", "retry", "", "", "cd?", "x = 0")],
        parameter="const id_t id",
        declaration="clock x;")
    model = document(
        f"const int N = {n};\nconst int lambda = 808;\nconst int sigma = 26;\n"
        "typedef int[1,N] id_t;\nchan begin, end, busy;\nbroadcast chan cd;\n",
        [bus, station], "system Bus, S;\n")
    # The property that holds reads no clock: a clock constant in a
    # property bounds that clock in every location, so each waiting
    # station's clock would count again and the zones would multiply
    # (13,688 states instead of 922 at six stations).
    return model, (
        "A[] forall (i : id_t) forall (j : id_t) "
        "S(i).Transm && S(j).Transm && Bus.Active imply i == j",
        "A[] not Bus.Collision")


def train_gate(n):
    """Trains approach a single-track crossing; the gate queues them."""
    train = template(
        "Train",
        [("safe", "Safe", "", ""), ("appr", "Appr", "x <= 20", ""),
         ("stop", "Stop", "", ""), ("start", "Start", "x <= 15", ""),
         ("cross", "Cross", "x <= 5", "")],
        "safe",
        [("safe", "appr", "", "", "appr[id]!", "x = 0"),
         ("appr", "stop", "", "x <= 10", "stop[id]?", ""),
         ("appr", "cross", "", "x >= 10", "", "x = 0"),
         ("stop", "start", "", "", "go[id]?", "x = 0"),
         ("start", "cross", "", "x >= 7", "", "x = 0"),
         ("cross", "safe", "", "x >= 3", "leave[id]!", "")],
        parameter="const id_t id",
        declaration="clock x;")
    gate = template(
        "Gate",
        [("free", "Free", "", ""), ("occ", "Occ", "", ""),
         ("stopping", "Stopping", "", "committed")],
        "free",
        [("free", "occ", "", "len > 0", "go[front()]!", ""),
         ("free", "occ", "e : id_t", "len == 0", "appr[e]?", "enqueue(e)"),
         ("occ", "stopping", "e : id_t", "", "appr[e]?", "enqueue(e)"),
         ("stopping", "occ", "", "", "stop[tail()]!", ""),
         ("occ", "free", "e : id_t", "e == front()", "leave[e]?", "dequeue()")],
        declaration="""id_t list[N + 1];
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
""")
    model = document(
        f"const int N = {n};\ntypedef int[0,N-1] id_t;\n"
        "chan appr[N], stop[N], leave[N];\nurgent chan go[N];\n",
        [train, gate], "system Train, Gate;\n")
    return model, (
        "A[] forall (i : id_t) forall (j : id_t) "
        "Train(i).Cross && Train(j).Cross imply i == j",
        "A[] Gate.len < N")


def token_ring(n):
    """One token circles the stations; a station that has prepared data when
    the token comes uses the medium, the others pass the token on."""
    station = template(
        "S",
        [("idle", "Idle", "x <= 4", ""), ("ready", "Ready", "", ""),
         ("using", "Using", "x <= 2", ""), ("passing", "Passing", "x <= 1", "")],
        "idle",
        [("idle", "ready", "", "x >= 1", "", ""),
         ("ready", "using", "", "", "tok[id]?", "x = 0"),
         ("idle", "passing", "", "", "tok[id]?", "x = 0"),
         ("using", "idle", "", "x >= 1", "tok[(id + 1) % N]!", "x = 0"),
         ("passing", "idle", "", "", "tok[(id + 1) % N]!", "x = 0")],
        parameter="const id_t id",
        declaration="clock x;")
    starter = template(
        "Start", [("s0", "s0", "", "committed"), ("s1", "s1", "", "")], "s0",
        [("s0", "s1", "", "", "tok[0]!", "")])
    model = document(
        f"const int N = {n};\ntypedef int[0,N-1] id_t;\nchan tok[N];\n",
        [station, starter], "system Start, S;\n")
    return model, (
        "A[] forall (i : id_t) forall (j : id_t) S(i).Using && S(j).Using imply i == j",
        f"A[] not S({n - 1}).Using")


def philosophers(n):
    """Each philosopher takes the left fork, then the right one; all holding
    their left fork is a deadlock."""
    philosopher = template(
        "P",
        [("think", "Think", "", ""), ("one", "One", "", ""),
         ("eat", "Eat", "x <= 3", "")],
        "think",
        [("think", "one", "", "x >= 2 && !fork[id]", "", "fork[id] = true"),
         ("one", "eat", "", "!fork[(id + 1) % N]", "", "fork[(id + 1) % N] = true, x = 0"),
         ("eat", "think", "", "x >= 1", "",
          "fork[id] = false, fork[(id + 1) % N] = false, x = 0")],
        parameter="const id_t id",
        declaration="clock x;")
    model = document(
        f"const int N = {n};\ntypedef int[0,N-1] id_t;\nbool fork[N];\n",
        [philosopher], "system P;\n")
    return model, (
        "A[] forall (i : id_t) not (P(i).Eat && P((i + 1) % N).Eat)",
        "A[] not deadlock")


MODELS = {
    "fischer": fischer,
    "csma": csma,
    "train_gate": train_gate,
    "token_ring": token_ring,
    "philosophers": philosophers,
}


def main(argv):
    if argv == ["--list"]:
        print("\n".join(MODELS))
        return 0
    if len(argv) not in (2, 3) or argv[0] not in MODELS or (len(argv) == 3 and argv[2] != "--properties"):
        sys.stderr.write(__doc__)
        return 2
    n = int(argv[1])
    if n < 2:
        sys.stderr.write("models.py: N must be at least 2\n")
        return 2
    model, (holds, fails) = MODELS[argv[0]](n)
    if len(argv) == 3:
        print(f"holds {holds}\nfails {fails}")
    else:
        sys.stdout.write(model)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
