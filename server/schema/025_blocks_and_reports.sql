-- Blocking ends every friendship, request and invitation between the two;
-- from then on neither reaches the other through the friends functions.

-- Drops what joins the blocker to one account and to one address.
create function public.sever(p_blocker uuid, p_other uuid, p_email text) returns void
language sql volatile security definer set search_path = '' as $$
  delete from public.friendships f
   where p_other is not null
     and least(f.requester_id, f.addressee_id) = least(p_blocker, p_other)
     and greatest(f.requester_id, f.addressee_id) = greatest(p_blocker, p_other);
  delete from public.friend_invitations i
   where (i.inviter_id = p_blocker and i.email = p_email)
      or (i.inviter_id = p_other
          and i.email = (select lower(btrim(u.email)) from auth.users u where u.id = p_blocker));
$$;
revoke execute on function public.sever(uuid, uuid, text) from public, anon, authenticated;

create function public.block_user(p_user uuid) returns void
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  address text;
begin
  if p_user = caller then
    raise exception 'You cannot block yourself' using errcode = '22023';
  end if;
  select lower(btrim(u.email)) into address from auth.users u where u.id = p_user;
  if not found then
    raise exception 'No such user' using errcode = '22023';
  end if;
  insert into public.user_blocks (blocker_id, blocked_id) values (caller, p_user) on conflict do nothing;
  perform public.sever(caller, p_user, address);
end
$$;

create function public.unblock_user(p_user uuid) returns void
language sql volatile security definer set search_path = '' as $$
  delete from public.user_blocks b where b.blocker_id = public.signed_in_user() and b.blocked_id = p_user
$$;

create function public.block_email(p_email text) returns text
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  address text := lower(btrim(coalesce(p_email, '')));
  holder uuid;
begin
  if char_length(address) > 254 or address !~ '^[^@\s]+@[^@\s]+\.[^@\s]+$' then
    return 'invalid_email';
  end if;
  if address = (select lower(btrim(u.email)) from auth.users u where u.id = caller) then
    return 'self';
  end if;
  if not exists (select from public.email_blocks e where e.blocker_id = caller and e.email = address)
     and (select count(*) from public.email_blocks e where e.blocker_id = caller)
         >= public.social_limit('email_blocks', 100) then
    return 'limit';
  end if;
  insert into public.email_blocks (blocker_id, email) values (caller, address) on conflict do nothing;
  select u.id into holder from auth.users u where lower(btrim(u.email)) = address;
  perform public.sever(caller, holder, address);
  return 'blocked';
end
$$;

create function public.unblock_email(p_email text) returns void
language sql volatile security definer set search_path = '' as $$
  delete from public.email_blocks e
   where e.blocker_id = public.signed_in_user() and e.email = lower(btrim(coalesce(p_email, '')))
$$;

-- Blocked accounts by name (an account's address stays private), then
-- blocked addresses, each named by the address itself; newest first.
create function public.list_blocked() returns json
language sql stable security definer set search_path = '' as $$
  with me as (select public.signed_in_user() as id),
  listed as (
    select b.blocked_id as user_id, public.display_name(b.blocked_id) as name, null::text as email,
           0 as rank, b.created_at
      from public.user_blocks b, me where b.blocker_id = me.id
    union all
    select null, e.email, e.email, 1, e.created_at
      from public.email_blocks e, me where e.blocker_id = me.id
  )
  select coalesce(json_agg(json_build_object('user_id', l.user_id, 'name', l.name, 'email', l.email)
                           order by l.rank, l.created_at desc), '[]'::json)
    from listed l
$$;

-- Reports wait for the people who run the service; the app only files them.
create table public.user_reports (
  id uuid primary key default gen_random_uuid(),
  reporter_id uuid not null references auth.users on delete cascade,
  reported_id uuid not null references auth.users on delete cascade,
  reason text not null check (reason in ('spam', 'harassment', 'inappropriate', 'impersonation', 'other')),
  details text not null default '' check (char_length(details) <= 500),
  meetup_id uuid,
  message_id uuid,
  created_at timestamptz not null default now()
);
create index user_reports_reporter on public.user_reports (reporter_id, created_at);
alter table public.user_reports enable row level security;
revoke all on public.user_reports from anon, authenticated;

-- "sent", "limit" (too many in 24 hours) or "invalid" (an unknown account or
-- reason, the caller themselves, or details over 500 characters).
create function public.report_user(p_user uuid, p_reason text, p_details text, p_meetup uuid default null,
                                   p_message uuid default null) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  caller uuid := public.signed_in_user();
  allowed integer := public.social_limit('reports_per_day', 10);
begin
  if p_user is null or p_user = caller or not exists (select from auth.users u where u.id = p_user)
     or p_reason is null or p_reason not in ('spam', 'harassment', 'inappropriate', 'impersonation', 'other')
     or char_length(coalesce(p_details, '')) > 500 then
    return json_build_object('status', 'invalid');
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

revoke execute on function public.block_user(uuid), public.unblock_user(uuid), public.block_email(text),
  public.unblock_email(text), public.list_blocked(),
  public.report_user(uuid, text, text, uuid, uuid) from public, anon;
grant execute on function public.block_user(uuid), public.unblock_user(uuid), public.block_email(text),
  public.unblock_email(text), public.list_blocked(),
  public.report_user(uuid, text, text, uuid, uuid) to authenticated;
