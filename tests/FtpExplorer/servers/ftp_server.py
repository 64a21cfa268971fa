#!/usr/bin/env python3
"""An FTP server for the tests on 127.0.0.1: plain, explicit or implicit TLS, with scripted faults.

Prints its port on the first line of standard output, logs every command to --log, and exits by
itself after --lifetime seconds."""
import argparse
import os
import socket
import struct
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

p = argparse.ArgumentParser()
p.add_argument('--root', required=True)
p.add_argument('--log', required=True)
p.add_argument('--tls', choices=['none', 'explicit', 'implicit'], default='none')
p.add_argument('--cert')
p.add_argument('--key')
p.add_argument('--fault', action='append', default=[])
p.add_argument('--throttle', type=int, default=0)
p.add_argument('--hold', type=float, default=3)   # seconds the delay-226, delay-rnto, delay-rename and delay-dele faults hold a reply back
p.add_argument('--held', default='RETR,STOR')     # of the first of these transfers
p.add_argument('--held-name')                     # ... of a file of this name only
p.add_argument('--release')                       # the held reply goes once this file exists, not after --hold
p.add_argument('--pace', type=int, default=0)       # bytes a second an upload is read at, without pauses
p.add_argument('--send-pace', type=int, default=0)  # bytes a second a download is sent at, without pauses
p.add_argument('--rcvbuf', type=int, default=0)     # the receive buffer of each data connection, in bytes
p.add_argument('--lifetime', type=int, default=120)
p.add_argument('--perm', default='elradfmwMT')   # pyftpdlib's letters; without "f" no renames
p.add_argument('--port', type=int, default=0)    # a server started again takes its old port
p.add_argument('--max-sessions', type=int, default=0)  # control connections at once; one more is refused with a 421
# How an idle session is ended: 421 (the reply, then the close, as pyftpdlib does), silent (a close without a
# word) or reset (the connection reset). --idle ends a session idle for that long; --close-idle-when ends every
# idle session once the file exists, then deletes the file.
p.add_argument('--idle-close', choices=['421', 'silent', 'reset'], default='421')
p.add_argument('--idle', type=float, default=0)
p.add_argument('--close-idle-when')
args = p.parse_args()
faults = set(args.fault)
held_226_seconds = args.hold
held_226_of = args.held.split(',')
held_226_name = args.held_name
release_file = args.release

threading.Timer(args.lifetime, lambda: os._exit(0)).start()
log = open(args.log, 'a', buffering=1)

HOSTILE_LISTING = (
    'total 12\r\n'
    'drwxr-xr-x 2 o g 4096 Jan 01 2020 .\r\n'
    'drwxr-xr-x 2 o g 4096 Jan 01 2020 ..\r\n'
    '-rw-r--r-- 1 o g 10 Jan 01 2020 ../../evil\r\n'
    '-rw-r--r-- 1 o g 10 Jan 01 2020 dir/inner\r\n'
    '-rw-r--r-- 1 o g 10 Jan 01 2020 a -> b\r\n'
    'lrwxrwxrwx 1 o g 8 Jan 01 2020 lnk -> /var/www\r\n'
    '-rw-r--r-- 1 o g 1099511627776 Jan 01 2020 huge.bin\r\n'
    '-rw-r--r-- 1 o g 3 Jan 01 2020 name with spaces\r\n'
)

base = FTPHandler if args.tls == 'none' else TLS_FTPHandler


class LongLines:
    """Endless continuation lines of 60 kB; counts the ones it made."""
    made = 0

    def more(self):
        LongLines.made += 1
        return b'211-' + b'x' * 60000 + b'\r\n'


class Handler(base):
    delayed = False   # the first file transfer's 226 has been held back
    sessions = set()  # the control connections open now
    if args.idle:
        timeout = args.idle

    def on_connect(self):
        Handler.sessions.add(self)

    def on_disconnect(self):
        Handler.sessions.discard(self)
        if 'endless-long-lines' in faults:
            log.write('LONG LINES %d\n' % LongLines.made)

    def handle_timeout(self):
        self.end_idle_session()

    def end_idle_session(self):
        log.write('IDLE CLOSED %s\n' % args.idle_close)
        Handler.sessions.discard(self)
        if args.idle_close == '421':
            # As pyftpdlib's own time-out, the reply sent before the close.
            self.respond('421 Control connection timed out.')
            self.close()
            return
        if args.idle_close == 'reset':
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
        self.close()

    def pre_process_command(self, line, cmd, arg):
        log.write(line + '\n')
        self.last_command = cmd
        self.last_argument = arg or ''
        if 'drop-after-login' in faults and cmd == 'NOOP':
            self.close()
            return
        # drop-on-mkd: the command reaches the server, which closes the connection without an answer.
        if 'drop-on-mkd' in faults and cmd == 'MKD':
            self.close()
            return
        # one-login: the account logs in once; a later login is refused.
        if 'one-login' in faults and cmd == 'PASS':
            Handler.logins = getattr(Handler, 'logins', 0) + 1
            if Handler.logins > 1:
                self.respond('530 Only one login.')
                return
        # refuse-stat: STAT is not implemented. late-stat: a STAT during a transfer is answered after the
        # transfer's final reply, as by a server that reads no command until the transfer ends.
        if cmd == 'STAT' and not arg:
            if 'refuse-stat' in faults:
                self.respond('502 STAT not implemented.')
                return
            if 'late-stat' in faults and self.data_channel is not None:
                self.stat_after_transfer = True
                return
        # silent-pasv: the session answers until a data connection is asked for, then never again.
        if 'silent-pasv' in faults and cmd in ('PASV', 'EPSV'):
            return
        return super().pre_process_command(line, cmd, arg)

    def handle(self):
        if args.tls == 'implicit':
            self.secure_connection(self.ssl_context)
        super().handle()

    def _on_dtp_connection(self):
        # pyftpdlib keeps the connector of an active-mode data connection and closes it at the next PORT:
        # by then the descriptor number it remembers may be another session's connection, which that
        # close takes out of the event loop (the other session never hears its next command). The
        # connector's socket is the data channel's now: it is forgotten, not closed.
        self._dtp_connector = None
        super()._on_dtp_connection()

    def ftp_AUTH(self, line):
        if 'refuse-auth' in faults or ('auth-ssl-only' in faults and line.upper() == 'TLS'):
            self.respond('500 AUTH %s refused.' % line)
            return
        super().ftp_AUTH(line)

    def ftp_PROT(self, line):
        if 'refuse-prot' in faults:
            self.respond('536 PROT refused.')
            return
        super().ftp_PROT(line)

    def ftp_SIZE(self, path):
        if 'refuse-size' in faults:
            self.respond('550 SIZE refused.')
            return
        super().ftp_SIZE(path)

    def ftp_NOOP(self, line):
        if 'endless-long-lines' in faults:
            self.push_with_producer(LongLines())
            return
        if 'endless-reply' in faults:
            self.push(''.join('211-still talking %d\r\n' % i for i in range(20000)))
            return
        if 'refuse-noop' in faults:
            self.respond('500 NOOP refused.')
            return
        super().ftp_NOOP(line)
        # drop-after-noop: the connection is closed right after the answer, before the next command.
        if 'drop-after-noop' in faults:
            log.write('DROPPED AFTER NOOP\n')
            self.close_when_done()

    def ftp_LIST(self, path):
        if 'hostile-list' in faults:
            self.push_dtp_data(HOSTILE_LISTING.encode(), isproducer=False, cmd='LIST')
            return
        super().ftp_LIST(path)

    def ftp_QUIT(self, line):
        if 'endless-long-lines' in faults:
            self.push_with_producer(LongLines())
            return
        super().ftp_QUIT(line)

    def ftp_RETR(self, file):
        if 'short-transfer' in faults:
            # SIZE tells the whole size; a third of the bytes come, then "226".
            with open(file, 'rb') as f:
                data = f.read()
            self.push_dtp_data(data[:len(data) // 3], isproducer=False, cmd='RETR')
            return
        if 'drop-mid-transfer' in faults:
            self.ioloop.call_later(0.5, self.close)
        super().ftp_RETR(file)

    def respond(self, resp, *args, **kwargs):
        if getattr(self, 'hold_change_reply', False) and resp.startswith('250'):
            self.hold_change_reply = False
            Handler.delayed = True
            log.write('DELAYED %s\n' % self.last_command)
            self.ioloop.call_later(held_226_seconds, lambda: self.connected and base.respond(self, resp, *args, **kwargs))
            return
        if ('delay-226' in faults and resp.startswith('226') and not Handler.delayed
                and getattr(self, 'last_command', '') in held_226_of
                and (not held_226_name or os.path.basename(getattr(self, 'last_argument', '')) == held_226_name)):
            # Late, after the client's time-out; or when the test lets it go.
            Handler.delayed = True
            log.write('DELAYED 226\n')
            send = lambda: self.connected and base.respond(self, resp, *args, **kwargs)
            if release_file:
                self.send_when_released(send)
            else:
                self.ioloop.call_later(held_226_seconds, send)
            return
        base.respond(self, resp, *args, **kwargs)
        if getattr(self, 'stat_after_transfer', False) and resp[:3] in ('226', '250', '426', '451', '550', '552'):
            self.stat_after_transfer = False
            self.ftp_STAT('')

    def send_when_released(self, send):
        if not self.connected:
            return
        if os.path.exists(release_file):
            log.write('RELEASED\n')
            send()
        else:
            self.ioloop.call_later(0.02, lambda: self.send_when_released(send))

    def ftp_RNTO(self, path):
        # silent-rename-probe: a rename of a file onto itself (a client asking whether it may rename) is
        # never answered.
        if 'silent-rename-probe' in faults and self._rnfr == path:
            return
        # delay-rnto: the first rename of an upload's temporary copy is carried out, its answer held back.
        if 'delay-rnto' in faults and not Handler.delayed and (self._rnfr or '').endswith('.part'):
            self.hold_change_reply = True
        # swallow-rename: the first rename of a file that is no upload's temporary copy is neither carried
        # out nor answered.
        if 'swallow-rename' in faults and not Handler.delayed and not (self._rnfr or '').endswith('.part'):
            Handler.delayed = True
            log.write('SWALLOWED RNTO\n')
            return
        # delay-rename: the first rename of any other file is carried out, its answer held back.
        if 'delay-rename' in faults and not Handler.delayed and not (self._rnfr or '').endswith('.part'):
            self.hold_change_reply = True
        super().ftp_RNTO(path)

    def ftp_DELE(self, path):
        # swallow-dele: the first delete is neither carried out nor answered.
        if 'swallow-dele' in faults and not Handler.delayed:
            Handler.delayed = True
            log.write('SWALLOWED DELE\n')
            return
        # delay-dele: the first delete is carried out, its answer held back.
        if 'delay-dele' in faults and not Handler.delayed:
            self.hold_change_reply = True
        super().ftp_DELE(path)

    def on_incomplete_file_received(self, file):
        log.write('INCOMPLETE ' + file + '\n')


authorizer = DummyAuthorizer()
authorizer.add_user('qdx', 'secret', args.root, perm=args.perm)
Handler.authorizer = authorizer
if 'pasv-elsewhere' in faults:
    Handler.masquerade_address = '10.255.255.1'
# The data connections' class: TLS when the session has it, throttled or paced when asked.
if args.tls == 'none':
    DataBase = ThrottledDTPHandler
else:
    class DataBase(TLS_DTPHandler, ThrottledDTPHandler):
        pass


class Data(DataBase):
    read_limit = args.throttle
    write_limit = args.throttle

    def __init__(self, sock, cmd_channel):
        if args.rcvbuf:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, args.rcvbuf)
        super().__init__(sock, cmd_channel)


if args.pace or args.send_pace:
    class Data(Data):
        """Reads or sends one block, then waits as long as the block takes at the pace."""
        read_limit = args.pace
        write_limit = args.send_pace

        def _throttle_bandwidth(self, len_chunk, max_speed):
            if len_chunk <= 0:
                return
            event = self.ioloop.READ if self.receive else self.ioloop.WRITE

            def resume():
                self.add_channel(events=event)

            self.del_channel()
            self._cancel_throttler()
            self._throttler = self.ioloop.call_later(len_chunk / max_speed, resume, _errback=self.handle_error)
if args.throttle or args.pace or args.send_pace or args.rcvbuf:
    Handler.dtp_handler = Data
if args.tls != 'none':
    Handler.certfile = args.cert
    Handler.keyfile = args.key
    Handler.tls_control_required = True
    Handler.tls_data_required = True
    if 'tls10-only' in faults:
        from OpenSSL import SSL
        Handler.ssl_protocol = SSL.TLSv1_METHOD
        ctx = SSL.Context(SSL.TLSv1_METHOD)
        ctx.set_cipher_list(b'DEFAULT@SECLEVEL=0')
        ctx.use_certificate_chain_file(args.cert)
        ctx.use_privatekey_file(args.key)
        Handler.ssl_context = ctx

server = FTPServer(('127.0.0.1', args.port), Handler)
server.max_cons_per_ip = args.max_sessions
if args.close_idle_when:
    def close_idle_sessions():
        if not os.path.exists(args.close_idle_when):
            return
        for session in list(Handler.sessions):
            if session.data_channel is None:
                session.end_idle_session()
        os.remove(args.close_idle_when)
    server.ioloop.call_every(0.02, close_idle_sessions)
print(server.socket.getsockname()[1], flush=True)
# Woken now and then while idle sessions may be ended, so they end when asked even while no client talks (the
# wake-ups would slow the paced and throttled transfers, whose pauses are timed calls).
server.serve_forever(timeout=0.05 if args.close_idle_when else None)
