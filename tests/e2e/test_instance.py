import os
import signal
import socket
import unittest

import pyatspi

import desktop as d


def box_text(frame):
    """Every text the box shows, joined."""
    return "\n".join(a.name for a in d.walk(frame) if a.getRole() == pyatspi.ROLE_LABEL)


def answer_lock_box(prog, key):
    """Waits for the box about a lock the program cannot have, returns its text after pressing key
    (Return: start anyway, Escape: quit)."""
    box, frame = prog.dialog(d.TITLE, timeout=15)
    text = d.wait_until("the box's text", lambda: box_text(frame), 3)
    d.wait_until("the box to be active", lambda: box.active, 3)
    d.key(key)
    return text


class OneProgramPerFolder(unittest.TestCase):
    def test_a_second_start_brings_the_first_forward_and_ends(self):
        with d.start() as first:
            home, _ = first.cut_to_home()
            with d.another_program() as other:
                files = d.snapshot(first.folder)
                second = d.Program(first.folder)
                seen = set()
                d.wait_until("the second program to end",
                             lambda: seen.update(second.windows()) or not second.running, 5)
                self.assertEqual(second.exit_status(), 0)
                self.assertEqual(seen, set(), "the second program showed a window")
                d.wait_until("the first program's home screen to come forward", lambda: home.active)
                self.assertTrue(home.above(other))
            self.assertEqual(d.snapshot(first.folder), files)

    def test_a_lock_left_by_a_killed_program_does_not_block_the_next_start(self):
        with d.start() as killed:
            killed.screen(d.PROMPT)
            os.kill(killed.pid, signal.SIGKILL)
            killed.proc.wait()
            self.assertTrue((killed.folder / ".mitoran.lock").exists(), "no lock was left behind")
            with d.Program(killed.folder) as again:
                win, _ = again.screen(d.PROMPT)
                self.assertEqual(win.state, "Normal")


    def test_every_normal_end_takes_the_lock_with_it(self):
        lock_name = ".mitoran.lock"
        for way, status in (("終了", 0), ("the frame", 0), ("logging out (SIGTERM)", 128 + 15)):
            with self.subTest(way=way), d.start() as prog:
                home, frame = prog.cut_to_home()
                self.assertTrue((prog.folder / lock_name).exists())
                if way == "終了":
                    d.click_on(d.find(frame, pyatspi.ROLE_PUSH_BUTTON, name="終了"))
                elif way == "the frame":
                    home.close()
                else:
                    os.kill(prog.pid, signal.SIGTERM)
                self.assertEqual(prog.exit_status(), status)
                self.assertFalse((prog.folder / lock_name).exists(), "the lock stayed behind")

    def test_a_lock_from_another_computer_is_the_users_choice(self):
        folder = d.prepare()
        lock = folder / ".mitoran.lock"
        lock.write_bytes(b"4242\nmitoran\nother-host\n")
        os.utime(lock, (1796626800, 1796626800))  # 2026-12-07 in any time zone
        with d.Program(folder) as quitting:
            text = answer_lock_box(quitting, "Escape")
            self.assertIn("other-host", text)
            self.assertIn("2026/12/0", text)
            self.assertEqual(quitting.exit_status(), 0)
            self.assertEqual(quitting.windows(), [])
        self.assertEqual(lock.read_bytes(), b"4242\nmitoran\nother-host\n", "quitting kept the lock")

        with d.Program(folder) as taking:
            answer_lock_box(taking, "Return")
            taking.screen(d.PROMPT)
            pid, _, host = lock.read_text().split("\n")[:3]
            self.assertEqual((int(pid), host), (taking.pid, socket.gethostname()))

    def test_a_program_that_does_not_answer_does_not_strand_the_next_start(self):
        with d.start() as stuck:
            stuck.screen(d.PROMPT)
            os.kill(stuck.pid, signal.SIGSTOP)
            try:
                with d.Program(stuck.folder) as again:
                    text = answer_lock_box(again, "Return")
                    self.assertIn(str(stuck.pid), text)
                    win, _ = again.screen(d.PROMPT)
                    self.assertEqual(win.state, "Normal")
            finally:
                os.kill(stuck.pid, signal.SIGCONT)


if __name__ == "__main__":
    unittest.main()
