-- Meetups an organiser proposes to friends, the invitees' answers, the chat
-- of each meetup and every member's read mark. The tables are reached only
-- through the functions below, except the chat rows, which members may also
-- select (that is what decides who receives them live).

create table public.meetups (
  id uuid primary key default gen_random_uuid(),
  organizer_id uuid not null references auth.users on delete cascade,
  place text not null check (char_length(place) between 1 and 80),
  note text not null default '' check (char_length(note) <= 200),
  starts_at timestamptz not null,
  ends_at timestamptz check (ends_at is null or ends_at >= starts_at),
  created_at timestamptz not null default now()
);
create index meetups_organizer on public.meetups (organizer_id);

create table public.meetup_invitees (
  meetup_id uuid not null references public.meetups on delete cascade,
  user_id uuid not null references auth.users on delete cascade,
  status text not null default 'pending' check (status in ('pending', 'accepted', 'declined')),
  answered_at timestamptz,
  primary key (meetup_id, user_id)
);
create index meetup_invitees_user on public.meetup_invitees (user_id);

-- Within one meetup no two messages share a creation time (see the trigger),
-- so the creation time alone is an exact paging cursor.
create table public.meetup_messages (
  id uuid primary key default gen_random_uuid(),
  meetup_id uuid not null references public.meetups on delete cascade,
  sender_id uuid not null references auth.users on delete cascade,
  body text not null check (char_length(body) between 1 and 1000),
  created_at timestamptz(3) not null default clock_timestamp(),
  unique (meetup_id, created_at)
);
create index meetup_messages_sender on public.meetup_messages (sender_id, created_at);

create table public.meetup_reads (
  user_id uuid not null references auth.users on delete cascade,
  meetup_id uuid not null references public.meetups on delete cascade,
  last_read_at timestamptz not null,
  primary key (user_id, meetup_id)
);

alter table public.meetups enable row level security;
alter table public.meetup_invitees enable row level security;
alter table public.meetup_messages enable row level security;
alter table public.meetup_reads enable row level security;
revoke all on public.meetups, public.meetup_invitees, public.meetup_messages, public.meetup_reads
  from anon, authenticated;

insert into private.settings (key, value) values ('meetup_invitee_limit', '50');

create function private.is_meetup_member(p_meetup uuid, p_user uuid) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (select from public.meetups m where m.id = p_meetup and m.organizer_id = p_user)
      or exists (select from public.meetup_invitees i where i.meetup_id = p_meetup and i.user_id = p_user)
$$;

-- True when the text holds one of the filtered words as a whole word.
create function private.has_filtered_words(p_text text) returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (
    select from regexp_split_to_table(lower(coalesce(p_text, '')), '[^[:alnum:]]+') word
    where word <> '' and word in (select jsonb_array_elements_text(private.setting('filtered_words'))))
$$;

-- A member sees the messages of the meetup's chat, except those of an
-- account that a block stands between.
create function public.meetup_message_visible(p_meetup uuid, p_sender uuid) returns boolean
language plpgsql stable security definer set search_path = '' as $$
begin
  return auth.uid() is not null
     and private.is_meetup_member(p_meetup, auth.uid())
     and (p_sender = auth.uid() or not public.blocked_between(auth.uid(), p_sender));
end
$$;

create policy "members read the chat" on public.meetup_messages
  for select to authenticated using (public.meetup_message_visible(meetup_id, sender_id));
grant select on public.meetup_messages to authenticated;

-- Keeps creation times unique within a meetup: a taken time moves on by one
-- millisecond until it is free. Senders of one meetup take turns.
create function private.unique_message_time() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  perform from public.meetups m where m.id = new.meetup_id for update;
  new.created_at := date_trunc('milliseconds', coalesce(new.created_at, clock_timestamp()));
  while exists (select from public.meetup_messages x
                where x.meetup_id = new.meetup_id and x.created_at = new.created_at) loop
    new.created_at := new.created_at + interval '1 millisecond';
  end loop;
  return new;
end
$$;
create trigger unique_message_time before insert on public.meetup_messages
  for each row execute function private.unique_message_time();

create function private.message_json(p_message public.meetup_messages) returns jsonb
language sql stable set search_path = '' as $$
  select jsonb_build_object('id', p_message.id, 'sender_id', p_message.sender_id, 'body', p_message.body,
                            'created_at', public.iso_ms(p_message.created_at))
$$;

create function public.list_meetups() returns jsonb
language plpgsql stable security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
begin
  return coalesce((
    select jsonb_agg(jsonb_build_object(
             'id', m.id,
             'organizer_id', m.organizer_id,
             'organizer_name', public.display_name(m.organizer_id),
             'place', m.place,
             'starts_at', public.iso_ms(m.starts_at),
             'ends_at', public.iso_ms(m.ends_at),
             'note', m.note,
             'created_at', public.iso_ms(m.created_at),
             'is_mine', m.organizer_id = me,
             'my_status', (select i.status from public.meetup_invitees i where i.meetup_id = m.id and i.user_id = me),
             'invitees', coalesce((
                select jsonb_agg(jsonb_build_object(
                         'user_id', i.user_id, 'name', public.display_name(i.user_id), 'status', i.status,
                         'blocked', i.user_id <> me and public.blocked_between(me, i.user_id))
                       order by i.user_id)
                from public.meetup_invitees i where i.meetup_id = m.id), '[]'),
             'organizer_blocked', m.organizer_id <> me and public.blocked_between(me, m.organizer_id))
           order by m.starts_at, m.id)
    from public.meetups m
    where private.is_meetup_member(m.id, me)), '[]');
end
$$;

create function public.send_meetup(p_friend_ids uuid[], p_place text, p_starts_at timestamptz, p_note text,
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

create function public.respond_meetup(p_meetup uuid, p_accept boolean) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  meetup public.meetups;
  previous text;
  answer text := case when p_accept then 'accepted' else 'declined' end;
begin
  if p_accept is null then
    raise exception 'An answer is true or false' using errcode = '22023';
  end if;
  select m.* into meetup from public.meetups m
    join public.meetup_invitees i on i.meetup_id = m.id and i.user_id = me
    where m.id = p_meetup;
  if meetup.id is null then
    return jsonb_build_object('status', 'not_invited');
  end if;
  if meetup.starts_at <= now() then
    return jsonb_build_object('status', 'too_late');
  end if;
  select i.status into previous from public.meetup_invitees i
    where i.meetup_id = p_meetup and i.user_id = me for update;
  if previous = answer then
    return jsonb_build_object('status', 'recorded');
  end if;
  update public.meetup_invitees i set status = answer, answered_at = now()
    where i.meetup_id = p_meetup and i.user_id = me;
  return jsonb_build_object('status', 'recorded', 'notification_id', public.notify_user(
    meetup.organizer_id, me, 'meetup_response',
    jsonb_build_object('kind', 'meetup_response', 'meetup_id', meetup.id, 'from_id', me,
                       'from_name', public.display_name(me), 'place', meetup.place,
                       'starts_at', public.iso_ms(meetup.starts_at), 'accepted', p_accept),
    jsonb_build_object('kind', 'meetup_response', 'meetup_id', meetup.id, 'answer', answer)));
end
$$;

create function public.list_meetup_messages(p_meetup uuid, p_before text default null, p_limit integer default 40)
returns jsonb
language plpgsql stable security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  cursor_time timestamptz;
begin
  if not private.is_meetup_member(p_meetup, me) then
    raise exception 'Not a member of this meetup' using errcode = '42501';
  end if;
  if p_before is not null then
    begin
      cursor_time := p_before::timestamptz;
    exception when others then
      raise exception 'p_before is not a timestamp' using errcode = '22007';
    end;
  end if;
  return coalesce((
    select jsonb_agg(private.message_json(page) order by page.created_at)
    from (select x.* from public.meetup_messages x
          where x.meetup_id = p_meetup
            and (cursor_time is null or x.created_at < cursor_time)
            and (x.sender_id = me or not public.blocked_between(me, x.sender_id))
          order by x.created_at desc
          limit greatest(1, least(coalesce(p_limit, 40), 200))) page), '[]');
end
$$;

create function public.send_meetup_message(p_meetup uuid, p_body text) returns jsonb
language plpgsql security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  clean_body text := btrim(coalesce(p_body, ''), E' \t\r\n');
  meetup public.meetups;
  message public.meetup_messages;
  member uuid;
begin
  select m.* into meetup from public.meetups m where m.id = p_meetup;
  if meetup.id is null or not private.is_meetup_member(p_meetup, me) then
    return jsonb_build_object('status', 'not_member');
  end if;
  if clean_body = '' or char_length(clean_body) > 1000 then
    return jsonb_build_object('status', 'invalid');
  end if;
  if private.has_filtered_words(clean_body) then
    return jsonb_build_object('status', 'filtered');
  end if;
  if (select count(*) from public.meetup_messages x
      where x.sender_id = me
        and x.created_at > now() - make_interval(secs => (private.setting('chat_rate_window_seconds'))::int))
     >= (private.setting('chat_rate_limit'))::int then
    return jsonb_build_object('status', 'rate_limited');
  end if;
  insert into public.meetup_messages (meetup_id, sender_id, body) values (p_meetup, me, clean_body)
    returning * into message;
  for member in
    select meetup.organizer_id union select i.user_id from public.meetup_invitees i where i.meetup_id = p_meetup
  loop
    perform public.notify_user(member, me, 'chat', null,
      jsonb_build_object('kind', 'chat', 'meetup_id', p_meetup, 'sender_id', me,
                         'sender_name', public.display_name(me), 'text', left(clean_body, 200), 'place', meetup.place));
  end loop;
  return jsonb_build_object('status', 'sent', 'message', private.message_json(message));
end
$$;

-- Unread: messages of others (not blocked) after the reader's read mark.
create function public.meetup_unread_counts() returns jsonb
language plpgsql stable security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
begin
  return coalesce((
    select jsonb_agg(jsonb_build_object('meetup_id', counts.meetup_id, 'unread', counts.unread)
                     order by counts.meetup_id)
    from (select x.meetup_id, count(*) as unread
          from public.meetup_messages x
          left join public.meetup_reads r on r.meetup_id = x.meetup_id and r.user_id = me
          where private.is_meetup_member(x.meetup_id, me)
            and x.sender_id <> me
            and (r.last_read_at is null or x.created_at > r.last_read_at)
            and not public.blocked_between(me, x.sender_id)
          group by x.meetup_id) counts), '[]');
end
$$;

create function public.mark_meetup_read(p_meetup uuid) returns void
language plpgsql security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
  newest timestamptz;
begin
  if not private.is_meetup_member(p_meetup, me) then
    raise exception 'Not a member of this meetup' using errcode = '42501';
  end if;
  -- A message's time may lie a few milliseconds ahead (see the trigger).
  select greatest(clock_timestamp(), max(x.created_at)) into newest
    from public.meetup_messages x where x.meetup_id = p_meetup;
  insert into public.meetup_reads (user_id, meetup_id, last_read_at) values (me, p_meetup, newest)
    on conflict (user_id, meetup_id) do update
      set last_read_at = greatest(public.meetup_reads.last_read_at, excluded.last_read_at);
end
$$;

revoke execute on function private.is_meetup_member(uuid, uuid), private.has_filtered_words(text),
  private.unique_message_time(), private.message_json(public.meetup_messages)
  from public, anon, authenticated;
revoke execute on function public.list_meetups(), public.send_meetup(uuid[], text, timestamptz, text, timestamptz),
  public.respond_meetup(uuid, boolean), public.list_meetup_messages(uuid, text, integer),
  public.send_meetup_message(uuid, text), public.meetup_unread_counts(), public.mark_meetup_read(uuid),
  public.meetup_message_visible(uuid, uuid) from public, anon;
grant execute on function public.list_meetups(), public.send_meetup(uuid[], text, timestamptz, text, timestamptz),
  public.respond_meetup(uuid, boolean), public.list_meetup_messages(uuid, text, integer),
  public.send_meetup_message(uuid, text), public.meetup_unread_counts(), public.mark_meetup_read(uuid),
  public.meetup_message_visible(uuid, uuid) to authenticated;

alter publication quorvel_realtime add table public.meetup_messages;
