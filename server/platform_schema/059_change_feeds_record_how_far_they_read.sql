-- Each gateway's change feed records how far it has read the changes, as
-- snapshots: every change of a transaction that `handed_on` shows has been
-- handed on to the gateway's subscribers; every notification of a transaction
-- that `read` shows has been read off the feed's connection (handed on, or let
-- pass while the gateway fell behind, to be read from the log later). A feed
-- that resumes reads from the log what commits after `handed_on`, however long
-- its transaction was open. The feed writes its row every second.
create table realtime.change_feeds (
  id text primary key,
  handed_on pg_snapshot not null,
  read pg_snapshot not null,
  seen_at timestamptz not null default now()
);
grant select, insert, update, delete on realtime.change_feeds to service_role;

-- A resuming feed looks for the transactions its snapshot did not show.
create index change_log_xid on realtime.change_log (xid);

-- The log loses a change once it is older than the keeping time (5 minutes)
-- and every live feed has handed it on. A feed is live while it wrote its row
-- within the keeping time: one away longer (its gateway stopped, or cannot
-- reach the database) resumes, if at all, with what the keeping time kept, as
-- every feed did before. A live feed that still has not handed a change on
-- after an hour (its gateway so overloaded that it hardly catches up) no
-- longer holds it, so the log stays bounded whatever a gateway does.
create function realtime.purge_change_log() returns void
language sql set search_path = '' as $$
  delete from realtime.change_feeds where seen_at < now() - interval '1 hour';
  delete from realtime.change_log l
   where l.at < now() - interval '5 minutes'
     and (l.at < now() - interval '1 hour'
          or not exists (select from realtime.change_feeds f
                          where f.seen_at >= now() - interval '5 minutes'
                            and not pg_visible_in_snapshot(l.xid, f.handed_on)));
$$;
grant execute on function realtime.purge_change_log() to service_role;
