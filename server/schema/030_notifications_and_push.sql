-- The notification feed, the registered devices and the queue of pushes the
-- gateway's push relay hands to them. Feed rows and pushes are written only
-- by public.notify_user, which the other database functions call.

create schema if not exists private;
revoke all on schema private from public, anon, authenticated;

-- Limits and word lists the functions read; change a value with an update.
create table private.settings (
  key text primary key,
  value jsonb not null
);

create function private.setting(p_key text) returns jsonb
language sql stable security definer set search_path = '' as $$
  select s.value from private.settings s where s.key = p_key
$$;

-- The app parses these timestamps without repair, so they are written with
-- exactly three fraction digits in UTC.
create function public.iso_ms(p_time timestamptz) returns text
language sql immutable set search_path = '' as $$
  select to_char(p_time at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"')
$$;

create table public.notifications (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users on delete cascade,
  sender_id uuid references auth.users on delete cascade,
  category text not null,
  payload jsonb not null check (jsonb_typeof(payload) = 'object'),
  read boolean not null default false,
  -- Text of fixed width, so it orders as the time it holds.
  created_at text not null default public.iso_ms(clock_timestamp())
    check (created_at ~ '^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$')
);
create index notifications_recipient on public.notifications (user_id, created_at desc);

-- Evaluated at run time, so the policy does not depend on the order in
-- which the block functions were created.
create function public.feed_row_visible(p_recipient uuid, p_sender uuid) returns boolean
language plpgsql stable security definer set search_path = '' as $$
begin
  if p_recipient is distinct from auth.uid() then
    return false;
  end if;
  return p_sender is null or not public.blocked_between(p_recipient, p_sender);
end
$$;

alter table public.notifications enable row level security;
create policy "recipient reads" on public.notifications
  for select to authenticated using (public.feed_row_visible(user_id, sender_id));
create policy "recipient marks read" on public.notifications
  for update to authenticated using ((select auth.uid()) = user_id) with check ((select auth.uid()) = user_id);
create policy "recipient deletes" on public.notifications
  for delete to authenticated using ((select auth.uid()) = user_id);
revoke all on public.notifications from anon, authenticated;
grant select, delete on public.notifications to authenticated;
grant update (read) on public.notifications to authenticated;

create table public.devices (
  token text primary key
    check (token ~ '^[0-9a-f]+$' and char_length(token) % 2 = 0 and char_length(token) between 16 and 512),
  user_id uuid not null references auth.users on delete cascade,
  environment text not null check (environment in ('sandbox', 'production')),
  registered_at timestamptz not null default now()
);
create index devices_user on public.devices (user_id);
alter table public.devices enable row level security;
revoke all on public.devices from anon, authenticated;

-- One row per device and push; the relay deletes a row once it has handed
-- it to a joined device, and drops rows older than the push lifetime.
create table public.push_outbox (
  id bigint generated always as identity primary key,
  token text not null references public.devices on delete cascade,
  user_id uuid not null references auth.users on delete cascade,
  notification jsonb not null,
  avatar_path text,
  queued_at timestamptz not null default now()
);
create index push_outbox_token on public.push_outbox (token, id);
alter table public.push_outbox enable row level security;
revoke all on public.push_outbox from anon, authenticated;

insert into private.settings (key, value) values
  ('push_lifetime_seconds', '86400'),
  ('chat_rate_limit', '20'),
  ('chat_rate_window_seconds', '60'),
  ('filtered_words', '["fuck", "fucking", "motherfucker", "shit", "cunt", "bitch", "asshole", "slut", "whore",
                       "retard", "nigger", "faggot"]');

-- Alert texts of a push, from its kind and the sender's name.
create function private.push_alert(p_push jsonb, p_sender_name text) returns jsonb
language sql immutable set search_path = '' as $$
  select case p_push ->> 'kind'
    when 'chat' then jsonb_build_object('title', coalesce(p_push ->> 'sender_name', p_sender_name),
                                        'subtitle', coalesce(p_push ->> 'place', ''),
                                        'body', coalesce(p_push ->> 'text', ''))
    when 'meetup' then jsonb_build_object('title', 'Meetup invitation',
                                          'body', p_sender_name || ' invited you to meet'
                                                  || coalesce(' at ' || nullif(p_push ->> 'place', ''), ''))
    when 'meetup_response' then jsonb_build_object('title', 'Meetup answer',
                                                   'body', p_sender_name || ' '
                                                           || coalesce(p_push ->> 'answer', 'answered')
                                                           || ' your invitation to meet')
    when 'invite' then jsonb_build_object('title', 'Friend request',
                                          'body', p_sender_name || ' wants to share schedules with you')
    when 'accepted' then jsonb_build_object('title', 'Friend request accepted',
                                            'body', p_sender_name || ' accepted your invitation')
    when 'class_change' then jsonb_build_object('title', 'Class change',
                                                'body', p_sender_name || ' changed '
                                                        || coalesce(nullif(p_push ->> 'subject', ''), 'a class')
                                                        || coalesce(' on ' || (p_push ->> 'date'), ''))
    else jsonb_build_object('body', p_sender_name)
  end
$$;

-- Writes the recipient's feed row (when p_payload is given, returning its
-- id) and queues a push to each of the recipient's devices (when p_push is
-- given and the recipient has not switched p_category off; a missing key
-- means on). Nothing at all when a block stands between the two accounts.
-- The push's own keys are sent as texts.
create function public.notify_user(p_recipient uuid, p_sender uuid, p_category text, p_payload jsonb,
                                   p_push jsonb) returns uuid
language plpgsql security definer set search_path = '' as $$
declare
  feed_id uuid;
  prefs jsonb;
  sender_name text;
  sender_avatar text;
  push jsonb;
begin
  if p_recipient is null or p_recipient = p_sender then
    return null;
  end if;
  if p_sender is not null and public.blocked_between(p_recipient, p_sender) then
    return null;
  end if;
  if p_payload is not null then
    insert into public.notifications (user_id, sender_id, category, payload)
      values (p_recipient, p_sender, p_category, p_payload)
      returning id into feed_id;
  end if;
  if p_push is null or jsonb_typeof(p_push) <> 'object' then
    return feed_id;
  end if;
  select p.push_prefs into prefs from public.profiles p where p.id = p_recipient;
  if jsonb_typeof(prefs -> p_category) = 'boolean' and not (prefs -> p_category)::boolean then
    return feed_id;
  end if;
  sender_name := public.display_name(p_sender);
  select p.avatar_path into sender_avatar from public.profiles p where p.id = p_sender;
  select coalesce(jsonb_object_agg(e.key, e.value #>> '{}'), '{}') into push
    from jsonb_each(p_push) e where jsonb_typeof(e.value) <> 'null';
  -- A chat push is completed on the device (sender's photo, conversation).
  push := push || jsonb_build_object('aps', jsonb_build_object('alert', private.push_alert(push, sender_name),
                                                               'sound', 'default')
                                            || case when push ->> 'kind' = 'chat'
                                                    then jsonb_build_object('mutable-content', 1)
                                                    else '{}' end);
  insert into public.push_outbox (token, user_id, notification, avatar_path)
    select d.token, d.user_id, push, case when push ->> 'kind' = 'chat' then sender_avatar end
      from public.devices d where d.user_id = p_recipient;
  return feed_id;
end
$$;

create function public.register_device(p_token text, p_environment text) returns void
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
end
$$;

create function public.unregister_device(p_token text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
begin
  delete from public.devices d where d.token = lower(btrim(p_token)) and d.user_id = caller;
end
$$;

revoke execute on function private.setting(text), private.push_alert(jsonb, text), public.iso_ms(timestamptz),
  public.notify_user(uuid, uuid, text, jsonb, jsonb) from public, anon, authenticated;
revoke execute on function public.register_device(text, text), public.unregister_device(text),
  public.feed_row_visible(uuid, uuid) from public, anon;
grant execute on function public.register_device(text, text), public.unregister_device(text),
  public.feed_row_visible(uuid, uuid) to authenticated;

-- The feed reaches the app on its friends channel; queued pushes reach the
-- relay through the same change stream (the gateway never forwards them to
-- realtime subscribers, and no role may select them).
alter publication quorvel_realtime add table public.notifications, public.push_outbox;
