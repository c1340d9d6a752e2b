-- Each push goes to every device of its recipient, and each proposal
-- pushes to every invitee: so an account keeps at most devices_per_user
-- devices, and proposes at most meetup_rate_limit meetups per
-- meetup_rate_window_seconds.
insert into private.settings (key, value) values
  ('devices_per_user', '10'),
  ('meetup_rate_limit', '10'),
  ('meetup_rate_window_seconds', '3600');

create or replace function public.register_device(p_token text, p_environment text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  cleaned text := lower(btrim(p_token));
begin
  if cleaned is null or cleaned !~ '^[0-9a-f]+$' or char_length(cleaned) % 2 <> 0
     or char_length(cleaned) not between 16 and 512 then
    raise exception 'A device token is hexadecimal text' using errcode = '22023';
  end if;
  if p_environment is null or p_environment not in ('sandbox', 'production') then
    raise exception 'The push environment is "sandbox" or "production"' using errcode = '22023';
  end if;
  -- A device signed in to another account now belongs to this one; pushes
  -- still queued for the other account must never reach it.
  delete from public.push_outbox o where o.token = cleaned and o.user_id <> caller;
  insert into public.devices (token, user_id, environment) values (cleaned, caller, p_environment)
    on conflict on constraint devices_pkey
    do update set user_id = excluded.user_id, environment = excluded.environment, registered_at = now();
  -- Beyond the cap, the devices registered longest ago are let go (the app
  -- registers again at every start, so a device in use is always recent).
  delete from public.devices d
   where d.user_id = caller
     and d.token in (select x.token from public.devices x where x.user_id = caller
                      order by x.registered_at desc, x.token
                     offset (private.setting('devices_per_user'))::int);
end
$$;

create or replace function public.send_meetup(p_friend_ids uuid[], p_place text, p_starts_at timestamptz, p_note text,
                                              p_ends_at timestamptz default null) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  clean_place text := btrim(coalesce(p_place, ''));
  clean_note text := btrim(coalesce(p_note, ''));
  invitees uuid[];
  meetup uuid;
  invitee uuid;
  feed_id uuid;
  feed_ids uuid[] := '{}';
begin
  select coalesce(array_agg(distinct f), '{}') into invitees from unnest(p_friend_ids) f where f is not null;
  if cardinality(invitees) = 0 or cardinality(invitees) > (private.setting('meetup_invitee_limit'))::int
     or me = any(invitees) or char_length(clean_place) not between 1 and 80 or char_length(clean_note) > 200
     or p_starts_at is null or p_starts_at < now() or p_ends_at < p_starts_at then
    return jsonb_build_object('status', 'invalid');
  end if;
  if private.has_filtered_words(clean_place) or private.has_filtered_words(clean_note) then
    return jsonb_build_object('status', 'filtered');
  end if;
  foreach invitee in array invitees loop
    if not public.are_friends(me, invitee) or public.blocked_between(me, invitee) then
      return jsonb_build_object('status', 'not_friends');
    end if;
  end loop;
  if (select count(*) from public.meetups m
      where m.organizer_id = me
        and m.created_at > now() - make_interval(secs => (private.setting('meetup_rate_window_seconds'))::int))
     >= (private.setting('meetup_rate_limit'))::int then
    return jsonb_build_object('status', 'rate_limited');
  end if;
  insert into public.meetups (organizer_id, place, note, starts_at, ends_at)
    values (me, clean_place, clean_note, p_starts_at, p_ends_at) returning id into meetup;
  insert into public.meetup_invitees (meetup_id, user_id) select meetup, unnest(invitees);
  foreach invitee in array invitees loop
    feed_id := public.notify_user(invitee, me, 'meetup_invite',
      jsonb_build_object('kind', 'meetup', 'meetup_id', meetup, 'from_id', me, 'from_name', public.display_name(me),
                         'place', clean_place, 'starts_at', public.iso_ms(p_starts_at)),
      jsonb_build_object('kind', 'meetup', 'meetup_id', meetup, 'place', clean_place));
    if feed_id is not null then
      feed_ids := feed_ids || feed_id;
    end if;
  end loop;
  return jsonb_build_object('status', 'sent', 'meetup_id', meetup, 'notification_ids', to_jsonb(feed_ids));
end
$$;
