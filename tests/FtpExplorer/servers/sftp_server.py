#!/usr/bin/env python3
"""An SSH/SFTP server for the tests on 127.0.0.1 (asyncssh): its own host key, a chosen set of
login methods for the user "qdx" (password "secret"), a count of authentication attempts and, when asked,
a record of every password received.

Prints its port on the first line of standard output and exits by itself after --lifetime seconds."""
import argparse
import asyncio
import os
import threading
import warnings

warnings.simplefilter('ignore')
import asyncssh  # noqa: E402

p = argparse.ArgumentParser()
p.add_argument('--root', required=True)
p.add_argument('--hostkey', required=True)
# comma list: none, password, publickey, kbdint (a code "123456" and the password), kbdint-forever (asks
# for a code again whatever the answer)
p.add_argument('--methods', default='password')
p.add_argument('--authorized')
p.add_argument('--count', required=True)
p.add_argument('--passwords')                      # every password and answer received, one a line
p.add_argument('--lifetime', type=int, default=120)
p.add_argument('--no-rename', action='store_true')   # an account that may write but not rename
p.add_argument('--rename-failure', action='store_true')  # ... whose refusal says only "failure", as some
                                                         # servers answer whatever went wrong
p.add_argument('--no-delete', action='store_true')   # nor delete files
p.add_argument('--no-write', action='store_true')    # nor write files
p.add_argument('--writes')                           # every file opened for writing, one a line
p.add_argument('--late', default='')                 # comma list of rename, remove, close: the first of these
                                                     # is carried out and its answer never sent
p.add_argument('--swallow', default='')              # comma list of rename, remove: the first of these is
                                                     # neither carried out nor answered
p.add_argument('--port', type=int, default=0)        # a server started again takes its old port
# Once this file exists every session is ended, then the file deleted: by a disconnect message (disconnect),
# by a close without a word (silent), or by ending only its SFTP channel (channel).
p.add_argument('--close-idle-when')
p.add_argument('--idle-close', choices=['disconnect', 'silent', 'channel'], default='disconnect')
args = p.parse_args()
methods = set(args.methods.split(','))
late = set(filter(None, args.late.split(',')))
swallow = set(filter(None, args.swallow.split(',')))
threading.Timer(args.lifetime, lambda: os._exit(0)).start()


async def answer_late(operation):
    """The first late operation's answer never comes (the client's time-out ends its wait)."""
    if operation in late:
        late.clear()
        await asyncio.Future()


async def swallowed(operation):
    """The first swallowed operation is never carried out and never answered."""
    if operation in swallow:
        swallow.clear()
        await asyncio.Future()


def count():
    with open(args.count, 'a') as f:
        f.write('auth\n')


def record(secret):
    if args.passwords:
        with open(args.passwords, 'a') as f:
            f.write(secret + '\n')


class Server(asyncssh.SSHServer):
    def begin_auth(self, username):
        return 'none' not in methods

    def password_auth_supported(self):
        return 'password' in methods

    def validate_password(self, username, password):
        count()
        record(password)
        return username == 'qdx' and password == 'secret'

    def public_key_auth_supported(self):
        return 'publickey' in methods

    def kbdint_auth_supported(self):
        return 'kbdint' in methods or 'kbdint-forever' in methods

    def get_kbdint_challenge(self, username, lang, submethods):
        count()
        if 'kbdint-forever' in methods:
            return '', '', '', [('Verification code: ', True)]
        return '', '', '', [('Verification code: ', True), ('Password: ', False)]

    def validate_kbdint_response(self, username, responses):
        for response in responses:
            record(response)
        if 'kbdint-forever' in methods:
            count()
            return '', '', '', [('Verification code: ', True)]
        return list(responses) == ['123456', 'secret']


sessions = set()   # the SFTP channels open now


class SFTPServer(asyncssh.SFTPServer):
    def __init__(self, chan, **kwargs):
        super().__init__(chan, **kwargs)
        sessions.add(chan)

    def exit(self):
        sessions.discard(self.channel)
        super().exit()

    def open(self, path, pflags, attrs):
        if args.no_write and pflags & asyncssh.FXF_WRITE:
            raise asyncssh.SFTPPermissionDenied('Writes are not allowed')
        if args.writes and pflags & asyncssh.FXF_WRITE:
            with open(args.writes, 'a') as f:
                f.write(path.decode() + '\n')
        return super().open(path, pflags, attrs)

    @staticmethod
    def refuse_rename():
        if args.no_rename:
            raise asyncssh.SFTPPermissionDenied('Renames are not allowed')
        if args.rename_failure:
            raise asyncssh.SFTPFailure('Failure')

    async def rename(self, oldpath, newpath):
        self.refuse_rename()
        await swallowed('rename')
        super().rename(oldpath, newpath)
        await answer_late('rename')

    async def posix_rename(self, oldpath, newpath):
        self.refuse_rename()
        await swallowed('rename')
        super().posix_rename(oldpath, newpath)
        await answer_late('rename')

    async def close(self, file_obj):
        super().close(file_obj)
        await answer_late('close')

    async def remove(self, path):
        if args.no_delete:
            raise asyncssh.SFTPPermissionDenied('Deletes are not allowed')
        await swallowed('remove')
        super().remove(path)
        await answer_late('remove')


async def main():
    if not os.path.exists(args.hostkey):
        asyncssh.generate_private_key('ssh-ed25519').write_private_key(args.hostkey)
    options = {}
    if args.authorized:
        options['authorized_client_keys'] = args.authorized
    server = await asyncssh.listen('127.0.0.1', args.port, reuse_address=True,   # a server started again
                                   server_host_keys=[args.hostkey], server_factory=Server,
                                   sftp_factory=lambda chan: SFTPServer(chan, chroot=args.root.encode()), **options)
    print(server.sockets[0].getsockname()[1], flush=True)
    while True:
        await asyncio.sleep(0.02)
        if args.close_idle_when and os.path.exists(args.close_idle_when):
            for chan in list(sessions):
                sessions.discard(chan)
                if args.idle_close == 'channel':
                    chan.close()
                elif args.idle_close == 'silent':
                    chan.get_connection().abort()
                else:
                    chan.get_connection().close()
            await asyncio.sleep(0.2)   # the goodbyes go out
            os.remove(args.close_idle_when)

asyncio.run(main())
