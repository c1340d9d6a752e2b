-- Texts are measured as the app measures them: in characters as the user sees
-- them (extended grapheme clusters), so a message, a meetup's place or note, a
-- locker code, a report or a school request that the app lets through is never
-- refused for its length. And a blocked sender's chat messages stay visible to
-- every member: a block changes the name line and the menu in the app, not
-- what the chat holds.

-- The number of grapheme clusters of a text: a CR LF pair, a pair of regional
-- indicators (a flag) or any other character, each with the marks, variation
-- selectors, emoji modifiers and tags that extend it and what a zero-width
-- joiner joins to it.
create function private.grapheme_count(p_text text) returns integer
language sql immutable parallel safe set search_path = '' as $$
  select pg_catalog.regexp_count(coalesce(p_text, ''),
    '\r\n|(?:[\U0001f1e6-\U0001f1ff]{2}|.)(?:[\u0300-\u036f\u0483-\u0489\u0591-\u05bd\u05bf\u05c1-\u05c2\u05c4-\u05c5\u05c7\u0610-\u061a\u064b-\u065f\u0670\u06d6-\u06dc\u06df-\u06e4\u06e7-\u06e8\u06ea-\u06ed\u0711\u0730-\u074a\u07a6-\u07b0\u07eb-\u07f3\u07fd\u0816-\u0819\u081b-\u0823\u0825-\u0827\u0829-\u082d\u0859-\u085b\u0898-\u089f\u08ca-\u08e1\u08e3-\u0903\u093a-\u093c\u093e-\u094f\u0951-\u0957\u0962-\u0963\u0981-\u0983\u09bc\u09be-\u09c4\u09c7-\u09c8\u09cb-\u09cd\u09d7\u09e2-\u09e3\u09fe\u0a01-\u0a03\u0a3c\u0a3e-\u0a42\u0a47-\u0a48\u0a4b-\u0a4d\u0a51\u0a70-\u0a71\u0a75\u0a81-\u0a83\u0abc\u0abe-\u0ac5\u0ac7-\u0ac9\u0acb-\u0acd\u0ae2-\u0ae3\u0afa-\u0aff\u0b01-\u0b03\u0b3c\u0b3e-\u0b44\u0b47-\u0b48\u0b4b-\u0b4d\u0b55-\u0b57\u0b62-\u0b63\u0b82\u0bbe-\u0bc2\u0bc6-\u0bc8\u0bca-\u0bcd\u0bd7\u0c00-\u0c04\u0c3c\u0c3e-\u0c44\u0c46-\u0c48\u0c4a-\u0c4d\u0c55-\u0c56\u0c62-\u0c63\u0c81-\u0c83\u0cbc\u0cbe-\u0cc4\u0cc6-\u0cc8\u0cca-\u0ccd\u0cd5-\u0cd6\u0ce2-\u0ce3\u0d00-\u0d03\u0d3b-\u0d3c\u0d3e-\u0d44\u0d46-\u0d48\u0d4a-\u0d4d\u0d57\u0d62-\u0d63\u0d81-\u0d83\u0dca\u0dcf-\u0dd4\u0dd6\u0dd8-\u0ddf\u0df2-\u0df3\u0e31\u0e34-\u0e3a\u0e47-\u0e4e\u0eb1\u0eb4-\u0ebc\u0ec8-\u0ecd\u0f18-\u0f19\u0f35\u0f37\u0f39\u0f3e-\u0f3f\u0f71-\u0f84\u0f86-\u0f87\u0f8d-\u0f97\u0f99-\u0fbc\u0fc6\u102b-\u103e\u1056-\u1059\u105e-\u1060\u1062-\u1064\u1067-\u106d\u1071-\u1074\u1082-\u108d\u108f\u109a-\u109d\u1160-\u11ff\u135d-\u135f\u1712-\u1715\u1732-\u1734\u1752-\u1753\u1772-\u1773\u17b4-\u17d3\u17dd\u180b-\u180d\u180f\u1885-\u1886\u18a9\u1920-\u192b\u1930-\u193b\u1a17-\u1a1b\u1a55-\u1a5e\u1a60-\u1a7c\u1a7f\u1ab0-\u1ace\u1b00-\u1b04\u1b34-\u1b44\u1b6b-\u1b73\u1b80-\u1b82\u1ba1-\u1bad\u1be6-\u1bf3\u1c24-\u1c37\u1cd0-\u1cd2\u1cd4-\u1ce8\u1ced\u1cf4\u1cf7-\u1cf9\u1dc0-\u1dff\u200c\u20d0-\u20f0\u2cef-\u2cf1\u2d7f\u2de0-\u2dff\u302a-\u302f\u3099-\u309a\ua66f-\ua672\ua674-\ua67d\ua69e-\ua69f\ua6f0-\ua6f1\ua802\ua806\ua80b\ua823-\ua827\ua82c\ua880-\ua881\ua8b4-\ua8c5\ua8e0-\ua8f1\ua8ff\ua926-\ua92d\ua947-\ua953\ua980-\ua983\ua9b3-\ua9c0\ua9e5\uaa29-\uaa36\uaa43\uaa4c-\uaa4d\uaa7b-\uaa7d\uaab0\uaab2-\uaab4\uaab7-\uaab8\uaabe-\uaabf\uaac1\uaaeb-\uaaef\uaaf5-\uaaf6\uabe3-\uabea\uabec-\uabed\ud7b0-\ud7ff\ufb1e\ufe00-\ufe0f\ufe20-\ufe2f\uff9e-\uff9f\U000101fd\U000102e0\U00010376-\U0001037a\U00010a01-\U00010a03\U00010a05-\U00010a06\U00010a0c-\U00010a0f\U00010a38-\U00010a3a\U00010a3f\U00010ae5-\U00010ae6\U00010d24-\U00010d27\U00010eab-\U00010eac\U00010f46-\U00010f50\U00010f82-\U00010f85\U00011000-\U00011002\U00011038-\U00011046\U00011070\U00011073-\U00011074\U0001107f-\U00011082\U000110b0-\U000110ba\U000110c2\U00011100-\U00011102\U00011127-\U00011134\U00011145-\U00011146\U00011173\U00011180-\U00011182\U000111b3-\U000111c0\U000111c9-\U000111cc\U000111ce-\U000111cf\U0001122c-\U00011237\U0001123e\U000112df-\U000112ea\U00011300-\U00011303\U0001133b-\U0001133c\U0001133e-\U00011344\U00011347-\U00011348\U0001134b-\U0001134d\U00011357\U00011362-\U00011363\U00011366-\U0001136c\U00011370-\U00011374\U00011435-\U00011446\U0001145e\U000114b0-\U000114c3\U000115af-\U000115b5\U000115b8-\U000115c0\U000115dc-\U000115dd\U00011630-\U00011640\U000116ab-\U000116b7\U0001171d-\U0001172b\U0001182c-\U0001183a\U00011930-\U00011935\U00011937-\U00011938\U0001193b-\U0001193e\U00011940\U00011942-\U00011943\U000119d1-\U000119d7\U000119da-\U000119e0\U000119e4\U00011a01-\U00011a0a\U00011a33-\U00011a39\U00011a3b-\U00011a3e\U00011a47\U00011a51-\U00011a5b\U00011a8a-\U00011a99\U00011c2f-\U00011c36\U00011c38-\U00011c3f\U00011c92-\U00011ca7\U00011ca9-\U00011cb6\U00011d31-\U00011d36\U00011d3a\U00011d3c-\U00011d3d\U00011d3f-\U00011d45\U00011d47\U00011d8a-\U00011d8e\U00011d90-\U00011d91\U00011d93-\U00011d97\U00011ef3-\U00011ef6\U00016af0-\U00016af4\U00016b30-\U00016b36\U00016f4f\U00016f51-\U00016f87\U00016f8f-\U00016f92\U00016fe4\U00016ff0-\U00016ff1\U0001bc9d-\U0001bc9e\U0001cf00-\U0001cf2d\U0001cf30-\U0001cf46\U0001d165-\U0001d169\U0001d16d-\U0001d172\U0001d17b-\U0001d182\U0001d185-\U0001d18b\U0001d1aa-\U0001d1ad\U0001d242-\U0001d244\U0001da00-\U0001da36\U0001da3b-\U0001da6c\U0001da75\U0001da84\U0001da9b-\U0001da9f\U0001daa1-\U0001daaf\U0001e000-\U0001e006\U0001e008-\U0001e018\U0001e01b-\U0001e021\U0001e023-\U0001e024\U0001e026-\U0001e02a\U0001e130-\U0001e136\U0001e2ae\U0001e2ec-\U0001e2ef\U0001e8d0-\U0001e8d6\U0001e944-\U0001e94a\U0001f3fb-\U0001f3ff\U000e0020-\U000e007f\U000e0100-\U000e01ef]|\u200d.)*')
$$;
revoke execute on function private.grapheme_count(text) from public, anon;

alter table public.meetup_messages drop constraint meetup_messages_body_check,
  add constraint meetup_messages_body_check check (private.grapheme_count(body) between 1 and 1000);
alter table public.meetups drop constraint meetups_place_check,
  add constraint meetups_place_check check (private.grapheme_count(place) between 1 and 80);
alter table public.meetups drop constraint meetups_note_check,
  add constraint meetups_note_check check (private.grapheme_count(note) <= 200);
-- The locker code is kept encrypted, so its length is checked where it is written, below.
alter table public.user_reports drop constraint user_reports_details_check,
  add constraint user_reports_details_check check (private.grapheme_count(details) <= 500);
alter table public.school_requests drop constraint school_requests_name_check,
  add constraint school_requests_name_check check (private.grapheme_count(name) between 2 and 120);

create or replace function public.send_meetup_message(p_meetup uuid, p_body text) returns jsonb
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
  if clean_body = '' or private.grapheme_count(clean_body) > 1000 then
    return jsonb_build_object('status', 'invalid');
  end if;
  if private.has_filtered_words(clean_body) then
    return jsonb_build_object('status', 'filtered');
  end if;
  perform pg_advisory_xact_lock(hashtextextended('chat:' || me::text, 0));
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
     or me = any(invitees) or private.grapheme_count(clean_place) not between 1 and 80 or private.grapheme_count(clean_note) > 200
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

create or replace function public.set_locker_code(p_code text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  cleaned text := btrim(p_code);
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if cleaned is null or private.grapheme_count(cleaned) not between 1 and 32 then
    raise exception 'A locker code has 1 to 32 characters' using errcode = '22023';
  end if;
  insert into public.locker_codes (user_id, code_encrypted)
    values (auth.uid(), extensions.pgp_sym_encrypt(cleaned, (select k.secret from private.locker_code_key k)))
    on conflict (user_id) do update set code_encrypted = excluded.code_encrypted, updated_at = now();
end
$$;

create or replace function public.report_user(p_user uuid, p_reason text, p_details text, p_meetup uuid default null,
                                              p_message uuid default null) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  allowed integer := public.social_limit('reports_per_day', 10);
  message_meetup uuid;
begin
  if p_user is null or p_user = caller or not exists (select from auth.users u where u.id = p_user)
     or p_reason is null or p_reason not in ('spam', 'harassment', 'inappropriate', 'impersonation', 'other')
     or private.grapheme_count(coalesce(p_details, '')) > 500 then
    return json_build_object('status', 'invalid');
  end if;
  if p_meetup is not null and not private.is_meetup_member(p_meetup, caller) then
    return json_build_object('status', 'invalid');
  end if;
  if p_message is not null then
    select m.meetup_id into message_meetup from public.meetup_messages m where m.id = p_message;
    if message_meetup is null or (p_meetup is not null and message_meetup <> p_meetup)
       or not private.is_meetup_member(message_meetup, caller) then
      return json_build_object('status', 'invalid');
    end if;
  end if;
  perform pg_advisory_xact_lock(hashtextextended('report:' || caller::text, 0));
  if (select count(*) from public.user_reports r
       where r.reporter_id = caller and r.created_at > now() - interval '1 day') >= allowed then
    return json_build_object('status', 'limit');
  end if;
  insert into public.user_reports (reporter_id, reported_id, reason, details, meetup_id, message_id)
  values (caller, p_user, p_reason, coalesce(p_details, ''), p_meetup, p_message);
  return json_build_object('status', 'sent');
end
$$;

create or replace function public.request_school(p_name text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  caller uuid := auth.uid();
  cleaned text := btrim(p_name);
begin
  if caller is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if cleaned is null or private.grapheme_count(cleaned) not between 2 and 120 then
    raise exception 'A school name has 2 to 120 characters' using errcode = '22023';
  end if;
  if (select count(*) from public.school_requests r
       where r.user_id = caller and r.created_at > now() - interval '1 day') >= 10 then
    raise exception 'Too many school requests today' using errcode = 'P0001';
  end if;
  insert into public.school_requests (user_id, name) values (caller, cleaned);
end
$$;

-- Every member reads the whole chat, live and listed.
create or replace function private.meetup_message_visible(p_meetup uuid, p_sender uuid) returns boolean
language plpgsql stable security definer set search_path = '' as $$
begin
  return auth.uid() is not null and private.is_meetup_member(p_meetup, auth.uid());
end
$$;

create or replace function public.list_meetup_messages(p_meetup uuid, p_before text default null, p_limit integer default 40)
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
          order by x.created_at desc
          limit greatest(1, least(coalesce(p_limit, 40), 200))) page), '[]');
end
$$;
